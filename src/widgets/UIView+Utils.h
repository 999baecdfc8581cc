#pragma once
// Frame accessors of every view (a setter keeps the other parts of the frame), and tap and
// long-press callbacks.

#include "platform/ui/View.h"

#include <functional>

double left(const pf::View& view);
void setLeft(pf::View& view, double x);
double top(const pf::View& view);
void setTop(pf::View& view, double y);
double right(const pf::View& view);  // x + width
void setRight(pf::View& view, double right);
double bottom(const pf::View& view);  // y + height
void setBottom(pf::View& view, double bottom);
double centerX(const pf::View& view);
void setCenterX(pf::View& view, double x);
double centerY(const pf::View& view);
void setCenterY(pf::View& view, double y);
double width(const pf::View& view);
void setWidth(pf::View& view, double width);
double height(const pf::View& view);
void setHeight(pf::View& view, double height);
pf::Point origin(const pf::View& view);
void setOrigin(pf::View& view, pf::Point origin);
pf::Size size(const pf::View& view);
void setSize(pf::View& view, pf::Size size);

// The first call adds a tap recogniser to the view; every call replaces the callback, which runs
// when a tap is recognised.
void setTapActionWithBlock(pf::View& view, std::function<void()> block);
// The same with a long-press recogniser; the callback runs when the long press begins.
void setLongPressActionWithBlock(pf::View& view, std::function<void()> block);
