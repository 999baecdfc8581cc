#pragma once
// One fare of a one-way flight as the travel data service describes it: 57 texts, in the service's
// order (fees, taxes, airports, times, the fare's class and rules). A plain record, kept nowhere;
// nothing in the app makes one yet. The names are the service's, spelling included
// ("canseparateSale", "airlineDibitCode").

#include <QString>

class Flight {
public:
    QString adultOilFee;
    QString adultTax;
    QString airlineDibitCode;
    QString arriveAirportBuildingID;
    QString arriveAirportCode;
    QString arriveTime;
    QString babyOilFee;
    QString babyStandardPrice;
    QString babyTax;
    QString beforeFlyDate;
    QString canAirlineCounter;
    QString canNoDefer;
    QString canPost;
    QString canSendGet;
    QString canUpGrade;
    QString canseparateSale;
    QString childOilFee;
    QString childStandardPrice;
    QString childTax;
    QString craftType;
    QString deliverTicketType;
    QString departAirportBuildingID;
    QString departAirportCode;
    QString departTime;
    QString displaySubclass;
    QString endnote;
    QString flight;
    QString flightClass;
    QString inventoryType;
    QString isFlyMan;
    QString isLowestCZSpecialPrice;
    QString isLowestPrice;
    QString mealType;
    QString needApplyString;
    QString nonend;
    QString nonref;
    QString nonrer;
    QString onlyOwnCity;
    QString outOfAirlineCounterTime;
    QString outOfPostTime;
    QString outOfSendGetTime;
    QString price;
    QString priceType;
    QString productSource;
    QString productType;
    QString quantity;
    QString rate;
    QString recommend;
    QString refnote;
    QString refundFeeFormulaID;
    QString remarks;
    QString rernote;
    QString routeIndex;
    QString standardPrice;
    QString stopTimes;
    QString subClass;
    QString ticketType;
};
