#pragma once
// CollectionViewFlowLayout: the grid of a collection view: items flow into lines (rows when
// scrolling vertically, columns when horizontally); a line of several items spreads them over
// the line, a line of one item centres it; section insets and header sizes around each section.

#include "platform/foundation/Geometry.h"

namespace pf {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout {
public:
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
    Size headerReferenceSize;
    Size footerReferenceSize;
};

}  // namespace pf
