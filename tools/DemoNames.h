#pragma once

#include <span>

// Word lists the demo data draws its names, places and texts from. All invented except the
// districts of Nepal and their towns.
namespace orv::demo {

struct District {
    const char* name;
    const char* towns; // comma separated; the first is the headquarters
    int area;          // index into areas()
    double weight;     // share of clients
    const char* phoneCode;
    int km; // road distance from the office in Kathmandu
};

std::span<const District> districts();
std::span<const char* const> areas();
std::span<const char* const> maleNames();
std::span<const char* const> femaleNames();
std::span<const char* const> surnames();
std::span<const char* const> siteNameStarts();
std::span<const char* const> siteNameCores();
std::span<const char* const> chainNames();
std::span<const char* const> drawerBanks();

// Texts of visits: what was done, by service category.
struct ServiceText {
    int category;   // index into serviceCategories()
    int methods;    // bit (1 << method) for the support methods it fits
    unsigned flags; // bits of the service flags, in clientvisit's column order
    const char* text;
};
std::span<const char* const> serviceCategories();
std::span<const ServiceText> serviceTexts();
std::span<const char* const> unsolvedNotes();

// Other sales: what the house sells besides the annual service.
struct SaleItem {
    const char* text;
    int minRupees;
    int maxRupees;
    bool pharmacyOnly;
    bool consumable;
};
std::span<const SaleItem> saleItems();

struct PhoneEntry {
    const char* name;
    const char* address;
    const char* note;
};
std::span<const PhoneEntry> phoneBook();

} // namespace orv::demo
