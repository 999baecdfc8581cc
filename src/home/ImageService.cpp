#include "src/home/ImageService.h"

#include "src/net/WebHttpService.h"

void ImageService::requestWithAdvertisingAndsuccess(Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("raiders/ad/list.jspx"), {{QStringLiteral("type"), 2}},
                                [success](const pf::Value& answer) {
                                    if (success) success(answer["list"]);
                                });
}

void ImageService::requestByImage(const pf::Value&, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("home/slideshow.jspx"), pf::Dictionary(), std::move(success));
}
