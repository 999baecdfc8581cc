#pragma once
// Hostile answers: a mode of the server that spoils every answer it gives, to show that the app
// survives whatever a server sends. Each answer is changed in one way, chosen from a seed and the
// request (its method, path, fields and how many requests to that path came before), so a seed
// replays the same answers whatever order independent requests arrive in:
//  - JSON: values of the wrong kind, nulls, huge or odd texts, deep nesting (at most
//    kMaxNesting levels), a bare top-level value, the body cut short or wrapped in parentheses;
//    lists and objects inside the document replaced by values of another kind ("legs": 5), and
//    the members of one replaced by numbers, text or null ("legs": [1]);
//  - any answer: an HTML error page (status 500, or 200 with the wrong type), an empty body;
//  - pictures: cut short, bytes flipped, a header claiming a huge picture, text in their place.
// Some answers go out unchanged, so screens also get content.

#include "devserver/DevServer.h"

#include <cstdint>

namespace devserver {

class Chaos {
public:
    static constexpr int kMaxNesting = 400;

    explicit Chaos(uint64_t seed) : seed_(seed) {}
    uint64_t seed() const { return seed_; }

    // The answer to send in place of `answer`, the `count`-th (from 1) request to its path.
    Answer spoil(const Request& request, const Answer& answer, uint64_t count) const;

private:
    uint64_t seed_;
};

}  // namespace devserver
