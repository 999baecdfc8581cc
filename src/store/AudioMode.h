#pragma once
// An entry of the audio guide. It has no `sid`.

#include "src/store/Domain.h"

class AudioMode : public Domain<AudioMode> {
public:
    // The entity: 6 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
