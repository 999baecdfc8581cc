#pragma once
// SegmentedControl: a row of titled segments, one selected; a tap selects a segment and sends
// "value changed".

#include "platform/ui/controls/Control.h"

#include <QStringList>

namespace pf {

class SegmentedControl : public Control {
public:
    explicit SegmentedControl(const QStringList& titles = {});

    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    QString titleForSegment(int index) const { return titles_.value(index); }
    void setTitle(const QString& title, int index);
    void insertSegment(const QString& title, int index);
    void removeAllSegments();
    int selectedSegmentIndex() const { return selected_; }  // -1: none
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }

    void endTracking(const Touch& touch) override;
    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    QStringList titles_;
    int selected_ = -1;
    bool momentary_ = false;
};

}  // namespace pf
