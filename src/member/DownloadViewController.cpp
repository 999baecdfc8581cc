/*
 * Runs the offline downloads screen, which has two panes chosen by btnClick. The map pane is a
 * one-row table for the city found under cityName, driven by OfflineMapService callbacks and a
 * percentage stored under ratioKey in UserDefaults. The audio pane is a scroll view of
 * SoundDownloadView rows, one per guide from SoundService. Each row saves "<audio
 * folder>/<id>.mp3", and a player panel slides up from the bottom. Each city search reconciles the
 * stored map percentage with the kit's update info, and the table cell reads it to choose its
 * button state. Guide downloads are held in downloads_ by row index, so a second tap cancels the
 * first.
 */
#include "src/member/DownloadViewController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaFile.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/map/OfflineMapViewController.h"
#include "src/member/DownloadCell.h"
#include "src/member/MemberStyle.h"
#include "src/member/SoundDownloadView.h"
#include "src/member/SoundService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// The background of a download button that cannot be pressed.
const pf::Color kGrey = pf::Color::rgb(170, 170, 170);

// A download button that can be pressed is green, one that cannot is grey.
void shade(pf::Button* button) {
    // Accepts null. It is called after each change of a button's enabled state, so the colour
    // follows that state.
    if (button) button->setBackgroundColor(button->isEnabled() ? member_style::kGreen : kGrey);
}

// A selected pane button shows kGreen text.
std::shared_ptr<pf::Button> paneButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(pf::Color::rgb(102, 102, 102));
    button->setTitleColor(member_style::kGreen, pf::ControlStateSelected);
    button->titleLabel()->setFont(pf::Font::systemFont(16));
    button->setBackgroundColor(pf::Color::white());
    return button;
}

}  // namespace

// The layouts are registered before any row or cell is made.
DownloadViewController::DownloadViewController() {
    SoundDownloadView::registerLayout();
    DownloadCell::registerLayout();
}

DownloadViewController::~DownloadViewController() {
    // The delegates are cleared before the service and player are let go, so no later callback
    // reaches this object.
    if (offlineMap_) offlineMap_->setDelegate(nullptr);
    if (player_) {
        player_->setDelegate(nullptr);
        player_->stop();
    }
}

// Turns a guide id into a file path inside the audio folder. Example: id 42 gives "<audio
// folder>/42.mp3", while "a/b", "..", an empty name or one holding a NUL give no path, so the file
// cannot land outside that folder.
std::optional<QString> DownloadViewController::audioFileForId(const pf::Value& id) {
    if (!isNotNull(id)) return std::nullopt;
    // A number goes through toInt. Any other kind of value gives an empty name and so no path.
    const QString name = id.isString() ? id.toString() : (id.isNumber() ? QString::number(id.toInt()) : QString());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) {
        return std::nullopt;
    }
    return QDir(SysConfig::getAudioFolderPath()).filePath(name + QStringLiteral(".mp3"));
}

// The map package's progress in percent, as last stored under ratioKey.
int DownloadViewController::storedRatio() {
    return static_cast<int>(pf::UserDefaults::standard().objectForKey(QString::fromLatin1(ratioKey)).toInt());
}

// The pane buttons below the navigation bar, the city table, the busy indicator; the audio pane
// and the player panel are placed when the view has loaded.
void DownloadViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));

    // Two 160-wide pane buttons, with the divider centred at x 159.5 between them.
    auto map = paneButton({0, kBarsHeight, 160, 44}, QStringLiteral("离线地图"));
    map->addTarget(this, &DownloadViewController::btnClick, pf::ControlEventTouchUpInside);
    auto sound = paneButton({160, kBarsHeight, 160, 44}, QStringLiteral("语音导览"));
    sound->addTarget(this, &DownloadViewController::btnClick, pf::ControlEventTouchUpInside);
    auto divider = std::make_shared<pf::View>(pf::Rect{159.5, 74, 1, 24});
    divider->setBackgroundColor(pf::Color::rgb(220, 220, 220));

    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 111, screen.width, screen.height - 111});
    table->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    table->setDataSource(this);
    table->setDelegate(this);

    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{map, sound, divider, table}) {
        root->addSubview(v);
    }
    // The spinner is centred on the screen. deletePackage takes it off the view for the rest of
    // the visit.
    mask_ = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    mask_->setCenter(pf::Point{screen.width / 2, screen.height / 2});
    root->addSubview(mask_);

    // Sized here and moved to y 111, under the pane buttons, in viewDidLoad.
    soundView_ = std::make_shared<pf::ScrollView>(pf::Rect{0, 0, screen.width, screen.height - 111});
    soundView_->setBackgroundColor(pf::Color::rgb(244, 244, 240));

    // The player panel: the play button, the progress, the total time and a close button.
    voiceView_ = std::make_shared<pf::View>(pf::Rect{0, 0, screen.width, 70});
    voiceView_->setBackgroundColor(pf::Color::white());
    auto topLine = std::make_shared<pf::View>(pf::Rect{0, 0, screen.width, 1});
    topLine->setBackgroundColor(pf::Color::rgb(220, 220, 220));
    auto play = std::make_shared<pf::Button>(pf::Rect{15, 17, 36, 36});
    play->setImage(pf::Image::named(QStringLiteral("voice_play")));
    play->setImage(pf::Image::named(QStringLiteral("voice_pause")), pf::ControlStateSelected);
    play->addTarget(this, &DownloadViewController::startVoiceBtn, pf::ControlEventTouchUpInside);
    auto progress = std::make_shared<pf::ProgressView>(pf::Rect{62, 33, 170, 4});
    progress->setProgressTintColor(member_style::kGreen);
    progress->setTrackTintColor(pf::Color::rgb(225, 225, 225));
    auto time = std::make_shared<pf::Label>(pf::Rect{238, 25, 44, 20});
    time->setFont(pf::Font::systemFont(13));
    time->setTextColor(pf::Color::rgb(102, 102, 102));
    time->setBackgroundColor(pf::Color::clear());
    time->setText(QStringLiteral("00:00"));
    auto close = std::make_shared<pf::Button>(pf::Rect{286, 23, 24, 24});
    close->setImage(pf::Image::named(QStringLiteral("voice_close")));
    close->addTarget(this, &DownloadViewController::closeBtnView, pf::ControlEventTouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{topLine, play, progress, time, close}) {
        voiceView_->addSubview(v);
    }

    mapBtn_ = map.get();
    soundBtn_ = sound.get();
    tableView_ = table.get();
    voicePlayBtn_ = play.get();
    voiceProgress_ = progress.get();
    timeLabel_ = time.get();
    setView(root);
}

void DownloadViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("离线下载"));
    // Hidden at the start, since nothing is loading yet.
    mask_->setHidden(true);
    if (pf::TableView* table = tableView()) table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    offlineMap_ = std::make_shared<pf::OfflineMapService>();

    pf::Rect f = soundView_->frame();
    // The x and y are set to 0 and 111 and the width to 320; the height from loadView is kept.
    soundView_->setFrame(pf::Rect{0, 111, 320, f.height});
    view()->addSubview(soundView_);

    // The city search replies later. Meanwhile the map pane is shown first and the guide list is
    // asked for.
    getCityData();
    btnClick(mapBtn());
    loadSoundData();

    const pf::Rect v = voiceView_->frame();
    // Its y is the view's height, so the panel starts out of sight below the screen.
    voiceView_->setFrame(pf::Rect{0, view()->frame().height, 320, v.height});
    view()->addSubview(voiceView_);
}

void DownloadViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    if (offlineMap_) offlineMap_->setDelegate(this);
}

void DownloadViewController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    if (offlineMap_) offlineMap_->setDelegate(nullptr);
}

// ---- panes ----------------------------------------------------------------------------------

void DownloadViewController::btnClick(pf::Control* sender) {
    // Any sender other than the two pane buttons is ignored.
    if (!sender) return;
    if (sender == mapBtn()) {
        mapBtn()->setSelected(true);
        if (soundBtn()) soundBtn()->setSelected(false);
        soundView_->setHidden(true);
        if (tableView()) tableView()->setHidden(false);
    } else if (sender == soundBtn()) {
        soundBtn()->setSelected(true);
        if (mapBtn()) mapBtn()->setSelected(false);
        soundView_->setHidden(false);
        if (tableView()) tableView()->setHidden(true);
    }
}

// ---- audio guides ---------------------------------------------------------------------------

void DownloadViewController::loadSoundData() {
    SoundService::requestSoundPathWithSuccess(
        pf::deliveryTo(this, [](DownloadViewController& self, const pf::Value& answer) {
            // An answer that is not an array leaves the audio pane empty. The array is kept in
            // soundArray_ so that button tags can index it.
            if (!answer.isArray()) return;
            self.soundArray_ = answer;
            self.addSoundSubViews(answer);
        }),
        pf::deliveryTo(this, [](DownloadViewController& self, const pf::HttpError&) {
            requestwait::showFailure(self);
        }));
}

void DownloadViewController::addSoundSubViews(const pf::Value& list) {
    const pf::Array& guides = list.toArray();
    for (int i = 0; i < static_cast<int>(guides.size()); ++i) {
        const pf::Value& guide = guides[i];
        auto row = SoundDownloadView::initWithView();
        if (!row) continue;
        // The download button's tag is the guide's index, and the show button's tag is the index
        // plus 1000. For the third guide that gives 2 and 1002, and showVoiceView subtracts the
        // 1000 again.
        row->downBtn()->setTag(i);
        row->downBtn()->addTarget(this, &DownloadViewController::removeSubViews, pf::ControlEventTouchUpInside);
        row->name()->setText(isNotEmpty(guide[QStringLiteral("name")]) ? guide[QStringLiteral("name")].toString() : QString());
        row->showBtn()->setTag(i + 1000);
        row->showBtn()->addTarget(this, &DownloadViewController::showVoiceView, pf::ControlEventTouchUpInside);
        const double h = row->frame().height;
        // Rows are stacked by index, and the content size grows with them. Example: with 60-high
        // rows, row 2 sits at y 120 and the content is 180 high.
        row->setFrame(pf::Rect{0, i * h, row->frame().width, h});
        soundView_->addSubview(row);
        soundView_->setContentSize(pf::Size{view()->frame().width, (i + 1) * h});

        const std::optional<QString> file = audioFileForId(guide[QStringLiteral("id")]);
        // A file already in place reads as downloaded. Otherwise the show button is dimmed to 0.35
        // and does not respond to touch until a download completes.
        if (file && QFileInfo(*file).isFile()) {
            row->progressBar()->setProgress(1.0);
            row->downBtn()->setTitle(QStringLiteral("下载完成"), pf::ControlStateNormal);
        } else {
            row->downBtn()->setTitle(QStringLiteral("下载"), pf::ControlStateNormal);
            row->showBtn()->setUserInteractionEnabled(false);
            row->showBtn()->setAlpha(0.35);
        }
    }
}

// Rows are found by scanning the scroll view's subviews in order. rowAt relies on that order
// matching the guide indices, because addSoundSubViews adds them by index.
std::vector<SoundDownloadView*> DownloadViewController::soundRows() const {
    std::vector<SoundDownloadView*> rows;
    for (const auto& v : soundView_->subviews()) {
        if (auto* row = dynamic_cast<SoundDownloadView*>(v.get())) rows.push_back(row);
    }
    return rows;
}

SoundDownloadView* DownloadViewController::rowAt(int index) const {
    const auto rows = soundRows();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[index] : nullptr;
}

void DownloadViewController::removeSubViews(pf::Control* sender) {
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button) return;
    // The button's tag is the guide index.
    startDownload(button->tag(), *button);
}

// While a guide arrives its button stays live under the title "取消": a tap cancels the download.
// A download that fails (cut short, too slow, too large, no sound file) or is cancelled leaves no
// file and gives the row back its "下载"; only a whole sound file in place reads as done.
void DownloadViewController::startDownload(int index, pf::Button&) {
    // A running download for this index means the tap asks to cancel. The completion handler then
    // removes the entry.
    if (auto running = downloads_.find(index); running != downloads_.end()) {
        running->second->cancel();
        return;
    }
    SoundDownloadView* row = rowAt(index);
    // Nothing happens without a row, a guide array, or an index inside that array.
    if (!row || !soundArray_.isArray() || index >= static_cast<int>(soundArray_.toArray().size())) return;
    const pf::Value& guide = soundArray_.toArray()[index];
    const std::optional<QString> file = audioFileForId(guide[QStringLiteral("id")]);
    if (!file) {
        // Shown when the guide's id gives no usable file name.
        showAlertWIthMessage(*this, QStringLiteral("该语音无法下载"), QString());
        return;
    }
    row->percentage()->setHidden(false);
    // The title is set for the selected state only, and the button stays enabled, so the same
    // button now reads as cancel.
    row->downBtn()->setTitle(QStringLiteral("取消"), pf::ControlStateSelected);
    row->downBtn()->setSelected(true);

    // The audio folder is created if missing, before anything is written into it.
    QDir().mkpath(SysConfig::getAudioFolderPath());
    pf::URLRequest request;
    request.url = QUrl(guide[QStringLiteral("audioPath")].toString());
    // The body size limit and the check on its first bytes limit what may be written to the file.
    request.maximumBodyBytes = pf::media::maximumAudioBytes;
    pf::HttpClient client;
    client.setBodyCheck([](const QByteArray& firstBytes) { return pf::media::looksLikeSound(firstBytes); });
    pf::Weak<SoundDownloadView> weakRow(row);
    // The handle is stored by index so that a second tap on the same row can cancel it.
    downloads_[index] = client.download(
        request, *file,
        pf::deliveryTo(row, [](SoundDownloadView& r, qint64 received, qint64 expected) {
            // With no expected size the bar and percentage are left as they are.
            if (expected <= 0) return;
            const double fraction = static_cast<double>(received) / static_cast<double>(expected);
            r.progressBar()->setProgress(fraction);
            // Example: 512 of 2048 bytes gives 0.25, shown as "25%"; "%.f" prints no decimals.
            r.percentage()->setText(QString::asprintf("%.f", fraction * 100) + QStringLiteral("%"));
        }),
        pf::deliveryTo(this, [weakRow, index](DownloadViewController& self, const pf::HttpResponse& response) {
            // Removed first, so the next tap on this row starts a new download instead of
            // cancelling.
            self.downloads_.erase(index);
            // The row is held weakly and may be gone by the time the download ends; then nothing
            // is updated.
            pf::Held<SoundDownloadView> r = pf::hold(weakRow);
            if (!r) return;
            r->downBtn()->setSelected(false);
            // Only a download that completed, with its file in place, reads as done; a failed one
            // leaves its button to be tapped again, and says so unless the user cancelled it.
            if (response.failed()) {
                r->progressBar()->setProgress(0);
                r->percentage()->setHidden(true);
                shade(r->downBtn());
                // A cancelled download says nothing; any other failure is reported.
                if (response.error.kind != pf::HttpError::Kind::Cancelled) requestwait::showFailure(self);
                return;
            }
            // After success the button is disabled, greyed by shade, and titled for the disabled
            // state. It cannot start the guide again.
            r->downBtn()->setEnabled(false);
            shade(r->downBtn());
            r->progressBar()->setProgress(1.0);
            r->percentage()->setText(QStringLiteral("100%"));
            r->downBtn()->setTitle(QStringLiteral("下载完成"), pf::ControlStateDisabled);
            r->showBtn()->setUserInteractionEnabled(true);
            r->showBtn()->setAlpha(1.0);
        }));
}

void DownloadViewController::showVoiceView(pf::Control* sender) {
    if (!sender || !soundArray_.isArray()) return;
    // Takes off the 1000 offset added in addSoundSubViews.
    const int index = sender->tag() - 1000;
    if (index < 0 || index >= static_cast<int>(soundArray_.toArray().size())) return;
    const std::optional<QString> file = audioFileForId(soundArray_.toArray()[index][QStringLiteral("id")]);
    // With no file name the path is empty, and loadAudio then ends up with no player.
    loadAudio(file.value_or(QString()));
    popAudioView();
}

void DownloadViewController::loadAudio(const QString& path) {
    // The old player is detached before it stops, so none of its callbacks reach this screen.
    if (player_) {
        player_->setDelegate(nullptr);
        player_->stop();
    }
    // No player is made for an empty path or one that is not a file.
    player_ = path.isEmpty() || !QFileInfo(path).isFile() ? nullptr : GuidePlayer::playerForFile(path);
    if (!player_) return;
    player_->setDelegate(this);
    player_->prepareToPlay();
    if (pf::Button* play = voicePlayBtn()) play->setSelected(false);
    if (pf::ProgressView* progress = voiceProgress()) progress->setProgress(0);
    // Also called right away, so the time label is filled from the duration the player reports
    // now.
    guidePlayerDidBecomeReady();
}

// The total time, once the player knows it.
void DownloadViewController::guidePlayerDidBecomeReady() {
    if (!player_) return;
    // Whole seconds split into minutes and seconds. Example: 125.7 gives 125, shown as "02:05".
    const long total = static_cast<long>(player_->duration());
    if (pf::Label* label = timeLabel()) label->setText(QString::asprintf("%02li:%02li", total / 60, total % 60));
}

// A file that cannot be played yields no player: the panel stays, the play button does nothing.
void DownloadViewController::guidePlayerDidFail() {
    if (player_) player_->setDelegate(nullptr);
    player_.reset();
}

void DownloadViewController::popAudioView() {
    const double h = voiceView_->frame().height;
    // Moves up by its own height, from just below the screen to its bottom edge.
    pf::View::animate(0.2, [panel = voiceView_.get(), h] { panel->setTransform(pf::AffineTransform::translation(0, -h)); });
    // The progress is followed while the panel is up (and only then, so the screen can settle).
    if (!timer_.isActive()) {
        // Checks progress every 0.1 seconds. It is started only when inactive, so opening the
        // panel again does not stack timers, and closeBtnView cancels it.
        timer_.start(0.1, pf::deliveryTo(this, [](DownloadViewController& self) {
            self.playProgress();
        }), 0.1);
    }
}

void DownloadViewController::startVoiceBtn() {
    pf::Button* button = voicePlayBtn();
    if (!button || !player_) return;
    // Selected means playing, so a tap pauses it; otherwise the tap plays.
    if (button->isSelected()) {
        player_->pause();
    } else {
        player_->play();
    }
    button->setSelected(!button->isSelected());
}

void DownloadViewController::playProgress() {
    // A duration of zero or less returns early, which avoids dividing by zero.
    if (!player_ || player_->duration() <= 0) return;
    // Example: 30 seconds into 120 gives 0.25.
    if (pf::ProgressView* progress = voiceProgress()) progress->setProgress(player_->currentTime() / player_->duration());
}

void DownloadViewController::guidePlayerDidFinishPlaying(bool) {
    // At the end the bar goes back to zero and the button to play.
    if (pf::ProgressView* progress = voiceProgress()) progress->setProgress(0);
    if (pf::Button* play = voicePlayBtn()) play->setSelected(false);
}

void DownloadViewController::closeBtnView() {
    if (pf::Button* play = voicePlayBtn()) play->setSelected(false);
    if (player_) player_->stop();
    // The timer is cancelled before the panel slides back to its starting place below the screen.
    timer_.cancel();
    if (!voiceView_) return;
    pf::View::animate(0.2, [panel = voiceView_.get()] { panel->setTransform(pf::AffineTransform::identity()); });
}

// ---- the offline map ------------------------------------------------------------------------

void DownloadViewController::getCityData() {
    // Only the first city found is used. With no result, cityId_ and sizeText_ keep their earlier
    // values.
    offlineMap_->searchCity(QString::fromUtf8(cityName), pf::deliveryTo(this, [](DownloadViewController& self, std::vector<pf::OfflineCityRecord> found) {
        if (!found.empty()) {
            self.cityId_ = found.front().cityID;
            self.sizeText_ = getDataSizeString(static_cast<int>(found.front().size));
        }
        self.reconcileStoredRatio();
        if (pf::TableView* table = self.tableView()) table->reloadData();
    }));
}

// The stored ratio stands for the package only while the kit agrees: "done" needs the package in
// place, a part needs a download running or paused; a finished package reads as done.
void DownloadViewController::reconcileStoredRatio() {
    // Examples: status Finished stores 100, and status None stores 0. A stored 100 while the kit
    // reports Downloading at 40 becomes 40, while a stored 30 during a download stays 30.
    const auto info = offlineMap_->getUpdateInfo(cityId_);
    const pf::OfflineMapStatus status = info ? info->status : pf::OfflineMapStatus::None;
    int stored = storedRatio();
    if (status == pf::OfflineMapStatus::Finished) {
        stored = 100;
    } else if (status == pf::OfflineMapStatus::None || stored >= 100) {
        // This branch reaches info only when the status is not None, and that status implies info
        // is present.
        stored = status == pf::OfflineMapStatus::None ? 0 : info->ratio;
    }
    // Written only when the value changed.
    if (stored != storedRatio()) pf::UserDefaults::standard().setObject(pf::Value(stored), QString::fromLatin1(ratioKey));
    // The bar and the percentage show where the package stands, a finished one at 100%, from the
    // first visit on (not only once a state change has come in during this one).
    if (info && status != pf::OfflineMapStatus::None) ratio_ = status == pf::OfflineMapStatus::Finished ? 100 : info->ratio;
}

bool DownloadViewController::mapIsDownloading() const {
    // Without a service, or for a city the kit does not know, this reads as not downloading.
    const auto info = offlineMap_ ? offlineMap_->getUpdateInfo(cityId_) : std::nullopt;
    return info && info->status == pf::OfflineMapStatus::Downloading;
}

void DownloadViewController::download(pf::Control* sender) {
    auto* button = dynamic_cast<pf::Button*>(sender);
    if (!button) return;
    // The button turns only when the kit did what it was asked (with no city found, nothing runs).
    const bool done = button->isSelected() ? offlineMap_->pause(cityId_) : offlineMap_->start(cityId_);
    if (!done) {
        // On refusal the button follows what the kit reports, not the tap.
        button->setSelected(mapIsDownloading());
        requestwait::showFailure(*this);
        return;
    }
    button->setSelected(!button->isSelected());
}

void DownloadViewController::onGetOfflineMapState(int type, int state) {
    switch (type) {
    case pf::OfflineStateUpdate: {
        const auto info = offlineMap_->getUpdateInfo(state);
        // Here state is the city id. The new ratio is stored and the row redrawn, so the button
        // and bar follow it.
        ratio_ = info ? info->ratio : 0;
        pf::UserDefaults::standard().setObject(pf::Value(ratio_), QString::fromLatin1(ratioKey));
        if (pf::TableView* table = tableView()) table->reloadData();
        break;
    }
    case pf::OfflineStateError:
        // A download that failed, or a package in place that failed its check and was set aside.
        requestwait::showFailure(*this, QStringLiteral("离线地图无法使用"));
        break;
    case pf::OfflineStateNewVersion:
        (void)offlineMap_->getUpdateInfo(state);
        break;
    // Shown when the kit reports an imported package.
    case pf::OfflineStateImported:
        showAlertWIthMessage(*this, QStringLiteral("已导入"), QString());
        break;
    default:
        break;
    }
}

// The map pane always has one row under one section header.
int DownloadViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) { return 1; }

QString DownloadViewController::tableViewTitleForHeaderInSection(pf::TableView&, int) {
    return QStringLiteral("当前城市");
}

std::optional<double> DownloadViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    return 52.0;
}

std::shared_ptr<pf::TableViewCell> DownloadViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                          const pf::IndexPath&) {
    std::shared_ptr<DownloadCell> cell = DownloadCell::cellWithTableView(tableView);
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    cell->size()->setText(sizeText_);
    // The ratio is rounded to two decimals before it reaches the bar. Example: 37 gives "0.37",
    // which is 0.37.
    cell->progressBar()->setProgress(QString::asprintf("%.2f", ratio_ / 100.0).toDouble());
    cell->percentage()->setText(QStringLiteral("%1%").arg(ratio_));
    pf::Button* button = cell->downBtn();
    const int stored = storedRatio();
    // A download that runs reads "暂停" whatever its progress (its first report is 0%).
    const bool downloading = mapIsDownloading();
    // The three cases come from the stored ratio. Zero or less with nothing running shows a fresh
    // "下载" button. Below 100, or with a download running, the button is enabled and selected only
    // while the download runs. Anything else is done and disabled. Example: a stored 0 with a
    // download just started goes to the second case.
    if (stored <= 0 && !downloading) {
        button->setEnabled(true);
        button->setSelected(false);
        button->setTitle(QStringLiteral("下载"), pf::ControlStateNormal);
        cell->progressBar()->setProgress(0);
        cell->percentage()->setHidden(true);
    } else if (stored < 100) {
        button->setEnabled(true);
        button->setSelected(downloading);
        cell->percentage()->setHidden(false);
    } else {
        button->setEnabled(false);
        button->setTitle(QStringLiteral("下载完成"), pf::ControlStateDisabled);
    }
    shade(button);
    // Old targets are removed first, so a reused cell calls download once per tap instead of once
    // per reuse.
    button->removeTarget(this);
    button->addTarget(this, &DownloadViewController::download, pf::ControlEventTouchUpInside);
    return cell;
}

void DownloadViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // The sheet opens only when the stored ratio is exactly 100.
    if (storedRatio() != 100) return;
    auto sheet = std::make_shared<pf::ActionSheet>(QString(), this, QStringLiteral("取消"), QString(),
                                                   QStringList{QStringLiteral("查看地图"), QStringLiteral("删除")});
    sheet->showInView(view());
}

void DownloadViewController::actionSheetClickedButtonAtIndex(pf::ActionSheet&, int index) {
    // Index 0 opens the map viewer and 1 deletes the package; any other index does nothing.
    if (index == 0) {
        auto viewer = std::make_shared<OfflineMapViewController>();
        viewer->setCityId(cityId_);
        // The viewer gets the same service object this screen uses.
        viewer->setOfflineServiceOfMapview(offlineMap_);
        if (pf::NavigationController* nav = navigationController()) nav->pushViewController(viewer, true);
    } else if (index == 1) {
        deletePackage();
    }
}

// The offline-map service removes the package within the call: there is nothing to wait on, so no
// spinner turns; the busy indicator leaves the screen for the rest of the visit, as after a delete.
void DownloadViewController::deletePackage() {
    offlineMap_->remove(cityId_);
    // The stored ratio is reset to 0 so the reloaded row shows "下载" again.
    pf::UserDefaults::standard().setObject(pf::Value(0), QString::fromLatin1(ratioKey));
    mask_->removeFromSuperview();
    showAlertWIthMessage(*this, QStringLiteral("删除成功"), QString());
    if (pf::TableView* table = tableView()) table->reloadData();
}
