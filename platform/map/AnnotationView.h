#pragma once
// The views that stand for annotations on a map view, and the container of a custom callout.
//
// A map view asks its delegate for each annotation's view (or makes a red pin) and places it so
// that the annotation's point lies at the view's centre moved by `centerOffset` (a pin: at the tip
// of its needle). Views whose annotation leaves the map go into a queue by reuse identifier, from
// which the delegate may dequeue them. Selecting an annotation view shows its callout above it:
// the callout container set on the view, else a bubble with the annotation's title. Main run
// loop only.

#include "platform/map/Annotation.h"
#include "platform/ui/Image.h"
#include "platform/ui/PlainPicture.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QString>

#include <memory>

namespace pf {

// The holder of a custom callout: it shows one view of the app's own (buttons included) above the
// selected annotation. Its frame's size is the callout's size; the map view sets the origin.
class CalloutView : public View {
public:
    explicit CalloutView(std::shared_ptr<View> customView);
    View* customView() const { return custom_.get(); }

private:
    std::shared_ptr<View> custom_;
};

class AnnotationView : public View, public PlainPicture {
public:
    AnnotationView(std::shared_ptr<Annotation> annotation, QString reuseIdentifier);

    Annotation* annotation() const { return annotation_.get(); }
    const std::shared_ptr<Annotation>& sharedAnnotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation);
    QString reuseIdentifier() const { return reuseIdentifier_; }

    // The picture; the view takes the image's size. Drawn at the image's own scale it is copied
    // pixel for pixel (no smoothing), so many pins stay cheap.
    std::shared_ptr<Image> image() const { return image_; }
    bool hasImage() const { return image_ != nullptr; }
    virtual void setImage(std::shared_ptr<Image> image);
    // Points from the annotation's point to the view's centre (negative y: up).
    Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(Point offset) { centerOffset_ = offset; }
    // Points that the callout's anchor moves from the top centre of the view.
    Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(Point offset) { calloutOffset_ = offset; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool on) { canShowCallout_ = on; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isSelected() const { return selected_; }
    // Only marks the view; the map view shows and hides callouts (MapView::selectAnnotation).
    void setSelected(bool selected) { selected_ = selected; }

    // A custom callout in place of the title bubble; nothing puts the bubble back.
    const std::shared_ptr<CalloutView>& calloutView() const { return callout_; }
    void setCalloutView(std::shared_ptr<CalloutView> callout) { callout_ = std::move(callout); }

    // Called before a queued view is handed out again.
    virtual void prepareForReuse() {}

    // Where the view's centre lies relative to the annotation's point.
    virtual Point positionOffset() const { return centerOffset_; }

    void draw(QPainter& painter, const Rect& rect) const override;
    // The picture at its own scale (none for a resizable one or another scale).
    const QImage* plainPicture(double deviceScale) const override;

private:
    std::shared_ptr<Annotation> annotation_;
    QString reuseIdentifier_;
    std::shared_ptr<Image> image_;
    QImage devicePicture_;
    Point centerOffset_;
    Point calloutOffset_;
    bool canShowCallout_ = false;
    bool enabled_ = true;
    bool selected_ = false;
    std::shared_ptr<CalloutView> callout_;
};

// A pin standing on the annotation's point: drawn in one of three colours, or an image in place
// of the pin (its bottom centre on the point). With `animatesDrop` it falls into place over
// `dropDuration` seconds on the clock when the map view adds it.
class PinAnnotationView : public AnnotationView {
public:
    enum class PinColor { Red, Green, Purple };

    PinAnnotationView(std::shared_ptr<Annotation> annotation, QString reuseIdentifier);

    PinColor pinColor() const { return pinColor_; }
    void setPinColor(PinColor color);
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool on) { animatesDrop_ = on; }
    void setImage(std::shared_ptr<Image> image) override;

    Point positionOffset() const override;
    void draw(QPainter& painter, const Rect& rect) const override;
    // The image's picture, else the pin drawn once at a whole device scale and kept.
    const QImage* plainPicture(double deviceScale) const override;
    // Paints the pin of a colour into a rectangle of the pin's size.
    static void drawPin(QPainter& painter, const Rect& rect, PinColor color);

    static constexpr double dropDuration = 0.4;
    static constexpr Size pinSize{22, 36};

private:
    PinColor pinColor_ = PinColor::Red;
    bool animatesDrop_ = false;
};

}  // namespace pf
