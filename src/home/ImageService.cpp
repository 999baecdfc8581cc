/*
 * Builds the two home-page slideshow requests and sends them. The advertising request expects a
 * list and hands only that list to its callback; the other hands over the whole answer.
 */
#include "src/home/ImageService.h"

#include "src/net/ServiceRequest.h"

namespace {

ServiceRequest slides() {
    return {QStringLiteral("raiders/ad/list.jspx"), {{QStringLiteral("type"), 2}}, ServiceRequest::Expect::list()};
}

ServiceRequest slideshow() { return {QStringLiteral("home/slideshow.jspx"), pf::Dictionary()}; }

}  // namespace

void ImageService::requestWithAdvertisingAndsuccess(Completion success) {
    slides().send(ServiceRequest::listOf(std::move(success)));
}

void ImageService::requestByImage(const pf::Value&, Completion success) { slideshow().send(std::move(success)); }
