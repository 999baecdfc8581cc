#pragma once
// Class-level access to the bundle configuration and small path, text and date helpers.

#include "platform/foundation/Value.h"

#include <QString>

class SysConfig {
public:
    // The configuration value for the key, or nothing. The bundle's "Info" property list is read
    // on first use and kept; when it cannot be read nothing is kept and the next call tries again.
    static pf::Value getValue(const QString& key);
    // Forgets the loaded configuration (a test switching files, or --config).
    static void reset();
    // Points the configuration's addresses at another server (`lanqu-guide --server ORIGIN`): every
    // text value that starts with the configuration's "Server Origin" (followed by "/", "?" or
    // nothing) is read with `origin` in its place. Empty (the default): the addresses as written.
    // Forgets the loaded configuration, so the next read applies it.
    static void setServerOrigin(const QString& origin);
    // Whether `origin` can stand for a server: "http://HOST[:PORT]" or "https://…", with no path,
    // query or fragment (a trailing "/" is allowed and dropped).
    static bool isServerOrigin(const QString& origin);

    static QString getAPI();
    static QString getWebAPI();
    static QString getTempAPI();
    static QString getImageApi();
    static QString getWebTheAPI();
    static QString getCurrentVersion();

    static QString getDataFile();
    static QString getAudioFolderPath();
    static QString getImageForderPath();
    static QString getZipForderPath();
    // Nothing (an empty string) for a missing or null argument.
    static QString getAudioFilePath(const pf::Value& path);
    static QString getLocalAudioFilePath(const pf::Value& path);
    static QString getImagePath(const pf::Value& address);
    static QString getLocalImagePath(const pf::Value& path);
    static QString getZipFilePath(const pf::Value& path);

    static double getCurrentBatteryLevel();
    static bool isValidateEmail(const QString& text);
    static QString getNSUTF8StringEncoding(const QString& text);
    static QString getNowTime();
    static double getCurrentTextSize(const QString& text, double fontSize);
    static QString clearHTML(const QString& text);
    static QString getSandboxStoragePath();
    static QString getWordsByNumer(int number);
};
