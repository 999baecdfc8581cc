/*
 * Audio, video and panorama part of the attraction detail screen, installed into
 * `GoWhereDetailViewController` through `install`. The screen forwards its media buttons to
 * `mediaButtonPressed`. When the attraction has sub-attractions, a press builds a list panel of
 * their audio or video entries, whose rows play, open details or collapse the list; otherwise the
 * attraction's own media plays. Audio is downloaded into a cached file named after its address,
 * with `audioLoad_` driving the screen's overlay. A repeating timer then moves the progress bar
 * from the player. The panel holds the screen weakly and returns early whenever it has gone.
 */
#include "src/attractions/AttractionMediaPanel.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaFile.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/config/NSObject+NotNull.h"
#include "src/panorama/FullScreenDetailViewController.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace {

const QString kEntryTitle = QStringLiteral("title");
const QString kEntryAddress = QStringLiteral("voiceVideoOverall");
const pf::Color kBorder = pf::Color::rgb(101, 169, 81);
const pf::Color kLine = pf::Color::rgb(235, 245, 234);
constexpr double kFourInchRise = 45;   // the audio panel's rise on a 640 × 1136 screen
constexpr double kOtherRise = 133;     // on any other screen
// The longest a guide download may take, passed as the request's timeout in seconds.
constexpr double kGuideReadSeconds = 60;

std::shared_ptr<pf::Button> plainButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->titleLabel()->setFont(pf::Font::systemFont(15));
    button->setTitleColor(pf::Color::black());
    button->setTitle(title);
    return button;
}

// A row's title button (0, 0, 200, 44): its title centred 100 points left of the button's middle,
// as the list places it, while that keeps it inside the row's margin; a longer title starts at the
// margin instead and, when it would run into "详情", ends in "…" before it.
std::shared_ptr<pf::Button> rowTitleButton(const QString& title) {
    constexpr double margin = 10;
    constexpr double end = 222;  // a gap before "详情" at 230
    auto button = plainButton({0, 0, 200, AttractionMediaPanel::rowHeight}, title);
    const double width = std::ceil(button->titleLabel()->font().sizeOfText(title).width);
    // The half-width title sits 100 points left of centre inside 300 points. For example, a
    // 60-point title gives -100 + 120 = 20, which is at least the 10-point margin, so it stays
    // centred. A 90-point title gives 5, so it moves to the left margin.
    const double centredLeft = -100 + (300 - width) / 2;
    if (centredLeft >= margin) {
        button->setTitleEdgeInsets({0, -100, 0, 0});
        return button;
    }
    button->setContentHorizontalAlignment(pf::ContentHorizontalAlignment::Left);
    // The right inset of 200 - 222 = -22 lets the title run past the button's own 200 points up to
    // x = 222, just short of "详情".
    button->setTitleEdgeInsets({0, margin, 0, 200 - end});
    button->titleLabel()->setLineBreakMode(pf::LineBreakMode::TruncatingTail);
    return button;
}

// An entry of the list panel.
pf::Value entry(const pf::Value& title, const pf::Value& address) {
    pf::Dictionary d;
    d.set(kEntryTitle, title);
    d.set(kEntryAddress, address);
    return pf::Value(std::move(d));
}

}  // namespace

void AttractionMediaPanel::install() {
    // The factory is given the screen that owns the panel; the panel keeps only a weak hold on it.
    GoWhereDetailViewController::registerMediaPart(
        [](GoWhereDetailViewController& screen) { return std::make_unique<AttractionMediaPanel>(screen); });
}

QString AttractionMediaPanel::localGuideFile(const QString& address) {
    // The same address always maps to the same file, the SHA-1 hex of its UTF-8 text, so a later
    // download of that guide overwrites the earlier one.
    const QByteArray digest = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex();
    QString suffix = QFileInfo(QUrl(address).path()).suffix().toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    // The suffix comes from the URL's path only, lowercased. "…/Guide.MP3?x=1" gives "mp3", while
    // a suffix longer than five characters, one with other characters, or none at all falls back
    // to "mp3".
    if (!plain.match(suffix).hasMatch()) suffix = QStringLiteral("mp3");
    return QDir(pf::home::caches()).filePath(QStringLiteral("guide-audio/%1.%2").arg(QString::fromLatin1(digest), suffix));
}

QString AttractionMediaPanel::lengthText(double seconds) {
    // A negative length and NaN both fail `seconds > 0` and show as "00:00".
    if (!(seconds > 0)) seconds = 0;
    const long minutes = static_cast<long>(std::floor(seconds / 60));
    // For example, 125.7 seconds gives minutes 2 and rest 125 % 60 = 5, shown as "02:05".
    const long rest = static_cast<long>(std::floor(seconds)) % 60;
    return QString::asprintf("%02li:%02li", minutes, rest);
}

AttractionMediaPanel::AttractionMediaPanel(GoWhereDetailViewController& screen) : screen_(&screen) {}

AttractionMediaPanel::~AttractionMediaPanel() {
    // The timer, the download and every observer all call back into this panel, so all three are
    // stopped here before it goes.
    timer_.cancel();
    if (audioTask_) audioTask_->cancel();
    for (const auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
}

pf::ProgressHUD* AttractionMediaPanel::hud() const {
    GoWhereDetailViewController* screen = screen_.get();
    return screen ? requestwait::shownOverlay(*screen) : nullptr;
}

// The audio panel's controls are wired here; the screen has placed the panel below its view.
void AttractionMediaPanel::screenDidLoad() {
    GoWhereDetailViewController* screen = screen_.get();
    if (!screen) return;
    if (pf::View* voice = screen->voiceView()) {
        // Each control is found by its tag. A tagged view of another type gives null through
        // `dynamic_cast`, and every later use goes through the null-checked accessors.
        voicePlayBtn_ = dynamic_cast<pf::Button*>(voice->viewWithTag(PlayTag));
        voiceProgress_ = dynamic_cast<pf::ProgressView*>(voice->viewWithTag(ProgressTag));
        timeLabel_ = dynamic_cast<pf::Label*>(voice->viewWithTag(TimeTag));
        closeButton_ = dynamic_cast<pf::Button*>(voice->viewWithTag(CloseTag));
    }
    if (pf::Button* play = voicePlayBtn()) play->addTarget(this, &AttractionMediaPanel::startVoiceBtn, pf::ControlEventTouchUpInside);
    if (pf::Button* close = closeButton()) {
        close->addTarget(this, &AttractionMediaPanel::closeBtnView, pf::ControlEventTouchUpInside);
    }
    // Ties `audioLoad_` to the screen's overlay, so the overlay shows while a guide is
    // downloading.
    requestwait::overlay(audioLoad_, *screen);
}

void AttractionMediaPanel::mediaButtonPressed(pf::Button& button) { ejectBtnChick(button); }

// The guide stops; nothing ticks for a screen that is not shown.
void AttractionMediaPanel::screenDidDisappear() {
    if (avAudioPlayer_) avAudioPlayer_->stop();
    timer_.cancel();
}

void AttractionMediaPanel::toast() {
    if (GoWhereDetailViewController* screen = screen_.get()) showAlertWIthMessage(*screen, QStringLiteral("暂无数据"), QString());
}

// ---- the media buttons ----------------------------------------------------------------------

void AttractionMediaPanel::ejectBtnChick(pf::Button& button) {
    GoWhereDetailViewController* screen = screen_.get();
    if (!screen) return;
    const std::shared_ptr<BaseDomain> record = screen->hotspotData();
    auto field = [&record](const char* key) { return record ? record->value(QString::fromLatin1(key)) : pf::Value(); };
    const int tag = button.tag();
    // Tag 3 opens the panorama and is handled before the sub-attraction check, so it ignores any
    // sub-attractions. Without a `fullSight` value or a navigation controller, the user gets the
    // "暂无数据" alert instead.
    if (tag == 3) {
        pf::NavigationController* nav = screen->navigationController();
        if (!isNotEmpty(field("fullSight")) || !nav) {
            toast();
            return;
        }
        auto panorama = std::make_shared<FullScreenDetailViewController>();
        panorama->setTitle(field("title").toString());
        panorama->setID(field("sid"));
        panorama->setHotspotData(record);
        panorama->setImages(screen->imageList());
        nav->pushViewController(panorama, true);
        return;
    }
    const pf::Array& children = screen->childAttractionData();
    if (!children.empty()) {
        // Any earlier list is taken off the page, and the pressed button becomes the only selected
        // one. `soundBtnChick` later compares `selectedBtn_` with the screen's audio and video
        // buttons.
        if (pf::View* panel = screen->allView()) panel->removeFromSuperview();
        if (selectedBtn_) selectedBtn_->setSelected(false);
        button.setSelected(true);
        selectedBtn_ = std::static_pointer_cast<pf::Button>(button.shared_from_this());
        pf::Array audios, videos;
        QStringList audioIds, videoIds;
        for (const pf::Value& item : children) {
            const pf::Value audio = item["attr"]["audio"];
            if (isNotEmpty(audio)) {
                // The entries and the id lists are filled in the same step, so entry i and id i
                // always belong to the same sub-attraction.
                audios.push_back(entry(item["title"], audio));
                audioIds << item["id"].toString();
            }
            const pf::Value video = item["mediaPath"];
            if (isNotEmpty(video)) {
                videos.push_back(entry(item["title"], video));
                videoIds << item["id"].toString();
            }
        }
        if (tag == 1 || tag == 2) {
            const pf::Array& entries = tag == 2 ? videos : audios;
            if (!entries.empty()) {
                rowIds_ = tag == 2 ? videoIds : audioIds;
                voiceVideoOverallWithData(entries);
                screen->setDifferentIndex(1);
            } else {
                // Nothing of this kind exists among the sub-attractions: the button is deselected
                // again, the index goes back to 0 and the alert shows.
                button.setSelected(false);
                screen->setDifferentIndex(0);
                toast();
            }
        }
        // The page is laid out again for every press that reaches this point, whether or not a
        // list was built.
        screen->layoutScrollView();
        return;
    }
    // Without sub-attractions, the attraction's own `mediaPath` or `audio` plays directly.
    if (tag == 2) {
        if (isNotEmpty(field("mediaPath"))) playVideo(field("mediaPath").toString());
        else toast();
    } else if (tag == 1) {
        if (isNotEmpty(field("audio"))) {
            loadAudio(field("audio").toString());
            // The audio panel rises at once, while the download runs under the overlay.
            popAudioView();
        } else {
            button.setSelected(false);
            toast();
            screen->setDifferentIndex(0);
        }
    }
}

// ---- the list panel -------------------------------------------------------------------------

void AttractionMediaPanel::voiceVideoOverallWithData(const pf::Array& entries) {
    GoWhereDetailViewController* screen = screen_.get();
    pf::View* panel = screen ? screen->allView() : nullptr;
    if (!panel) return;
    voiceVideoOverallData_ = entries;
    // The panel's subviews are copied first because each removal changes the list being walked.
    for (const auto& subview : std::vector<std::shared_ptr<pf::View>>(panel->subviews())) subview->removeFromSuperview();
    const int n = static_cast<int>(entries.size());
    for (int i = 0; i < n; ++i) {
        const pf::Value& entry = entries[static_cast<size_t>(i)];
        // Rows are 44 points high and stack from the panel's top. Entry i sits at y = 44 * i, and
        // the line at y 43 closes each row.
        auto row = std::make_shared<pf::View>(pf::Rect{0, rowHeight * i, panelWidth, rowHeight});
        auto title = rowTitleButton(entry[kEntryTitle].toString());
        // The row's index is kept as the tag of both of its buttons, so a tap leads back to entry
        // i and to `rowIds_[i]`.
        title->setTag(i);
        title->addTarget(this, &AttractionMediaPanel::soundBtnChick, pf::ControlEventTouchUpInside);
        auto details = plainButton({230, 0, 60, rowHeight}, QStringLiteral("详情"));
        details->setTag(i);
        details->addTarget(this, &AttractionMediaPanel::didDetailsBtnClick, pf::ControlEventTouchUpInside);
        auto line = std::make_shared<pf::View>(pf::Rect{10, 43, panel->frame().width - 20, 1});
        line->setBackgroundColor(kLine);
        row->addSubview(title);
        row->addSubview(details);
        row->addSubview(line);
        panel->addSubview(row);
        rowView_ = row.get();
    }
    auto collapse = plainButton({230, rowHeight * n, 60, rowHeight}, QStringLiteral("收起"));
    collapse->addTarget(this, &AttractionMediaPanel::putAwayChick, pf::ControlEventTouchUpInside);
    panel->addSubview(collapse);
    panel->layer().borderWidth = 1;
    panel->layer().borderColor = kBorder;
    // The panel is one row taller than its entries, to hold "收起". Three entries give 4 * 44 = 176
    // points.
    panel->setFrame({10, panel->frame().y, panelWidth, rowHeight * (n + 1)});
}

void AttractionMediaPanel::soundBtnChick(pf::Button* button) {
    GoWhereDetailViewController* screen = screen_.get();
    if (!button || !screen) return;
    const int index = button->tag();
    if (index < 0 || index >= static_cast<int>(voiceVideoOverallData_.size())) return;
    const QString address = voiceVideoOverallData_[static_cast<size_t>(index)][kEntryAddress].toString();
    // The kind of list is read from which media button is selected: an audio list downloads the
    // guide, and a video list plays it.
    if (selectedBtn_.get() == screen->audio()) {
        loadAudio(address);
        popAudioView();
    } else if (selectedBtn_.get() == screen->video()) {
        playVideo(address);
    }
}

// The row's own sub-attraction, with this attraction's categories.
void AttractionMediaPanel::didDetailsBtnClick(pf::Button* button) {
    GoWhereDetailViewController* screen = screen_.get();
    if (!button || !screen || !screen->navigationController()) return;
    const int index = button->tag();
    // `rowIds_` follows the entries shown in the list, so the tag indexes it directly.
    if (index < 0 || index >= rowIds_.size()) return;
    auto child = std::make_shared<GoWhereDetailViewController>();
    child->setID(rowIds_[index]);
    child->setLiebie(screen->joinedTags());
    screen->navigationController()->pushViewController(child, true);
}

void AttractionMediaPanel::putAwayChick() {
    GoWhereDetailViewController* screen = screen_.get();
    if (!screen) return;
    if (selectedBtn_) selectedBtn_->setSelected(false);
    screen->setDifferentIndex(0);
    screen->layoutScrollView();
}

// ---- the audio guide ------------------------------------------------------------------------

// The guide is streamed into its file in the caches folder (whole or not at all, at most the size
// of a sound file, refused when it is no sound); back on main the player is made from that file
// (none when the download failed) and takes the place of the last one. Only http and https
// addresses are fetched; a later guide cancels the download of an earlier one.
void AttractionMediaPanel::loadAudio(const QString& address) {
    GoWhereDetailViewController* screen = screen_.get();
    if (!screen) return;
    // Starting a new load makes the ticket of any earlier load stale; `finish` below answers false
    // for it.
    const RequestToken::Ticket load = audioLoad_.start();  // the overlay shows until it ends
    const QString file = localGuideFile(address);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Only one download runs at a time, so an earlier guide's download is cancelled before the new
    // one starts.
    if (audioTask_) audioTask_->cancel();
    pf::URLRequest request;
    request.url = QUrl(address);
    request.timeoutInterval = kGuideReadSeconds;
    request.maximumBodyBytes = pf::media::maximumAudioBytes;
    pf::HttpClient client;
    // Any content type is accepted; the body check on the first bytes decides instead whether the
    // answer is sound.
    client.setAcceptableContentTypes(std::nullopt);
    client.setBodyCheck([](const QByteArray& firstBytes) { return pf::media::looksLikeSound(firstBytes); });
    audioTask_ = client.download(request, file, {}, pf::deliveryTo(this, [load, file](AttractionMediaPanel& self, const pf::HttpResponse& answer) {
        if (!self.audioLoad_.finish(load)) return;  // a later guide was asked for
        self.audioTask_.reset();
        // The previous player is dropped whether the download succeeded or not, so a failed guide
        // leaves no player.
        self.avAudioPlayer_.reset();
        if (!answer.failed()) {
            self.avAudioPlayer_ = std::make_unique<pf::AudioPlayer>();
            self.avAudioPlayer_->setDelegate(&self);
            self.avAudioPlayer_->load(QUrl::fromLocalFile(file));
        } else if (GoWhereDetailViewController* owner = self.screen_.get()) {
            requestwait::showFailure(*owner);
        }
        if (pf::Label* time = self.timeLabel()) {
            // Until the decoder reports the real length, the label shows the length the new player
            // answers, or "00:00" when there is none.
            time->setText(lengthText(self.avAudioPlayer_ ? self.avAudioPlayer_->durationSeconds() : 0));
        }
        // The timer starts even without a player; `playProgress` then keeps the bar at 0.
        self.startTimer();
    }));
}

// The length is known once the file is decoded.
void AttractionMediaPanel::audioPlayerDidBecomeReady(pf::AudioPlayer& player) {
    // A ready signal from a player that has already been replaced is ignored.
    if (&player != avAudioPlayer_.get()) return;
    if (pf::Label* time = timeLabel()) time->setText(lengthText(player.durationSeconds()));
}

void AttractionMediaPanel::audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool) {
    if (pf::ProgressView* progress = voiceProgress()) progress->setProgress(0);
    if (pf::Button* play = voicePlayBtn()) play->setSelected(false);
}

void AttractionMediaPanel::popAudioView() {
    GoWhereDetailViewController* screen = screen_.get();
    pf::View* voice = screen ? screen->voiceView() : nullptr;
    if (!voice) return;
    // The panel moves up 45 points on the 4-inch screen and 133 points on any other.
    const double rise = pf::Screen::main().isFourInch() ? kFourInchRise : kOtherRise;
    pf::View::animate(audioSlideSeconds, [voice, rise] { voice->setTransform(pf::AffineTransform::translation(0, -rise)); });
}

void AttractionMediaPanel::closeBtnView() {
    if (pf::Button* play = voicePlayBtn()) play->setSelected(false);
    if (avAudioPlayer_) avAudioPlayer_->stop();
    // The bar is drawn once more from the player's current time before the timer stops.
    playProgress();
    timer_.cancel();
    GoWhereDetailViewController* screen = screen_.get();
    pf::View* voice = screen ? screen->voiceView() : nullptr;
    if (!voice) return;
    pf::View::animate(audioSlideSeconds, [voice] { voice->setTransform(pf::AffineTransform::identity()); });
}

// Selected means playing.
void AttractionMediaPanel::startVoiceBtn(pf::Button* button) {
    if (!button) return;
    // With no player yet, only the button's selection flips.
    if (avAudioPlayer_) {
        if (button->isSelected()) {
            avAudioPlayer_->pause();
        } else {
            avAudioPlayer_->play();
            startTimer();
        }
    }
    button->setSelected(!button->isSelected());
}

void AttractionMediaPanel::startTimer() {
    // A running timer is left alone, so repeated plays never stack a second ticking timer.
    if (timer_.isActive()) return;
    timer_.start(
        progressInterval,
        pf::deliveryTo(this, [](AttractionMediaPanel& self) {
            self.playProgress();
        }),
        progressInterval);
}

void AttractionMediaPanel::playProgress() {
    pf::ProgressView* progress = voiceProgress();
    if (!progress) return;
    const double duration = avAudioPlayer_ ? avAudioPlayer_->durationSeconds() : 0;
    // For example, 30 seconds into a 120-second guide sets the bar to 0.25, and a guide of unknown
    // length keeps it at 0.
    progress->setProgress(duration > 0 ? avAudioPlayer_->currentTimeSeconds() / duration : 0);
}

// ---- the video ------------------------------------------------------------------------------

// The player takes the screen's bounds, then the whole window; its state changes and its leaving
// full screen are heard (for each video played).
void AttractionMediaPanel::playVideo(const QString& address) {
    GoWhereDetailViewController* screen = screen_.get();
    if (!screen) return;
    // A new video replaces `play_`, and the earlier player goes with it.
    play_ = std::make_unique<pf::MoviePlayerController>(QUrl(address));
    std::shared_ptr<pf::View> movie = play_->viewShared();
    movie->setFrame(screen->view()->bounds());
    play_->setControlStyle(pf::MovieControlStyle::Embedded);
    movie->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    screen->view()->addSubview(movie);
    play_->setFullscreen(true);
    play_->setFullscreen(true, true);
    play_->play();
    // Both observers hear every movie player through the shared centre, so they keep only the
    // notifications carrying this player's identifier.
    const qint64 id = play_->identifier();
    auto& centre = pf::NotificationCenter::defaultCenter();
    observers_.push_back(centre.addObserver(pf::MoviePlayerController::playbackStateDidChangeNotification,
                                            pf::deliveryTo(this, [id](AttractionMediaPanel& self, const pf::Value& object) {
                                                if (object.toInt() == id) self.videoStateChange();
                                            })));
    observers_.push_back(centre.addObserver(pf::MoviePlayerController::didExitFullscreenNotification,
                                            pf::deliveryTo(this, [id](AttractionMediaPanel& self, const pf::Value& object) {
                                                // A later video takes over `play_`, so leaving full
                                                // screen for an earlier one does not remove the
                                                // current player's view.
                                                if (self.play_ && object.toInt() == id && self.play_->identifier() == id) {
                                                    self.exitFullscreen();
                                                }
                                            })));
}

void AttractionMediaPanel::exitFullscreen() {
    // Only the movie view leaves the screen; `play_` keeps the player until the next video
    // replaces it.
    if (play_ && play_->view()) play_->view()->removeFromSuperview();
}
