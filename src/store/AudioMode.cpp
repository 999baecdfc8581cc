/*
 * Describes the audio guide entity once; with no `sid`, readDictionary stops before its "id" step.
 */
#include "src/store/AudioMode.h"

const std::shared_ptr<const pf::Entity>& AudioMode::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("AudioMode", {
        {"id", Text}, {"name", Text}, {"imgPath", Text}, {"videoPath", Text}, {"myTag", Text}, {"mTag", Text},
    });
    return entity;
}
