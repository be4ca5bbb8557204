/*
 * Holds the fixed word lists and record tables that demo data is drawn from: districts with their
 * place names, the areas they belong to, given names and surnames, words for building site names,
 * chain and bank names, service categories with sample visit texts, notes for open issues, sale
 * items and a phone book of suppliers and offices. Every table is a constexpr array in an
 * anonymous namespace, so other code reaches it only through the accessor of the same theme at the
 * bottom, which returns a read-only std::span over it. Nothing here holds mutable state or depends
 * on call order, because constant initialisation fills the arrays before any code runs.
 */
#include "DemoNames.h"

namespace orv::demo {

namespace {

// Each entry is one district: its name, its place names as one comma-separated string, the index
// of its area in kAreas, then a decimal number, a digit string and an integer. The area index runs
// 0 to 7 in the same order as the group comments here, so Chitwan's 3 selects "Bagmati (Outside
// Valley)". The compiler joins adjacent string literals, so the Kathmandu list stays split at
// Bagbazar and Kalimati only because the first piece ends in a comma. Without that comma the list
// would hold a single name, "BagbazarKalimati".
constexpr District kDistricts[] = {
    // Kathmandu Valley
    {"Kathmandu",
     "New Baneshwor,Putalisadak,Koteshwor,Chabahil,Kalanki,Maharajgunj,Gongabu,Balaju,Bagbazar,"
     "Kalimati,Sinamangal,Teku,Boudha,Jorpati,Tinkune,Thapathali,Samakhusi,Budhanilkantha",
     0, 30.0, "01", 5},
    {"Lalitpur", "Jawalakhel,Kupondole,Pulchowk,Satdobato,Gwarko,Lagankhel,Imadol,Ekantakuna", 0,
     9.0, "01", 7},
    {"Bhaktapur", "Suryabinayak,Thimi,Kamalbinayak,Sallaghari,Jagati", 0, 4.5, "01", 14},
    // Koshi
    {"Taplejung", "Phungling", 1, 0.2, "024", 560},
    {"Panchthar", "Phidim", 1, 0.3, "024", 520},
    {"Ilam", "Ilam,Fikkal", 1, 0.7, "027", 500},
    {"Jhapa", "Birtamod,Damak,Bhadrapur,Kakarbhitta,Mechinagar", 1, 3.5, "023", 460},
    {"Morang", "Biratnagar,Urlabari,Belbari,Pathari", 1, 4.5, "021", 400},
    {"Sunsari", "Dharan,Itahari,Inaruwa", 1, 3.5, "025", 380},
    {"Dhankuta", "Dhankuta", 1, 0.5, "026", 420},
    {"Terhathum", "Myanglung", 1, 0.2, "026", 450},
    {"Sankhuwasabha", "Khandbari", 1, 0.2, "029", 520},
    {"Bhojpur", "Bhojpur", 1, 0.2, "029", 480},
    {"Solukhumbu", "Salleri", 1, 0.15, "038", 350},
    {"Okhaldhunga", "Okhaldhunga", 1, 0.2, "037", 300},
    {"Khotang", "Diktel", 1, 0.2, "036", 380},
    {"Udayapur", "Gaighat,Katari", 1, 0.6, "035", 330},
    // Madhesh
    {"Saptari", "Rajbiraj,Kanchanpur", 2, 1.0, "031", 360},
    {"Siraha", "Lahan,Siraha", 2, 1.0, "033", 340},
    {"Dhanusha", "Janakpur,Dhalkebar", 2, 2.0, "041", 300},
    {"Mahottari", "Jaleshwar,Bardibas", 2, 0.8, "044", 280},
    {"Sarlahi", "Malangwa,Lalbandi", 2, 0.8, "046", 260},
    {"Rautahat", "Gaur,Chandrapur", 2, 0.7, "055", 220},
    {"Bara", "Kalaiya,Simara,Jitpur", 2, 1.2, "053", 150},
    {"Parsa", "Birgunj,Adarshanagar,Pokhariya", 2, 3.0, "051", 140},
    // Bagmati outside the valley
    {"Makwanpur", "Hetauda", 3, 1.8, "057", 80},
    {"Chitwan", "Bharatpur,Narayangarh,Ratnanagar,Tandi", 3, 4.5, "056", 150},
    {"Kavrepalanchok", "Dhulikhel,Banepa,Panauti", 3, 1.8, "011", 30},
    {"Sindhupalchok", "Chautara,Melamchi", 3, 0.4, "011", 80},
    {"Nuwakot", "Bidur,Trishuli", 3, 0.6, "010", 70},
    {"Dhading", "Dhadingbesi,Malekhu", 3, 0.6, "010", 90},
    {"Rasuwa", "Dhunche", 3, 0.1, "010", 120},
    {"Dolakha", "Charikot,Jiri", 3, 0.3, "049", 130},
    {"Ramechhap", "Manthali", 3, 0.3, "048", 140},
    {"Sindhuli", "Sindhulimadhi", 3, 0.5, "047", 150},
    // Gandaki
    {"Kaski", "Pokhara,Lakeside,Mahendrapul,Chipledhunga,Bagar,Lekhnath", 4, 6.0, "061", 200},
    {"Syangja", "Putalibazar,Waling", 4, 0.6, "063", 240},
    {"Tanahun", "Damauli,Dumre", 4, 0.7, "065", 150},
    {"Gorkha", "Gorkha Bazar", 4, 0.5, "064", 140},
    {"Lamjung", "Besisahar", 4, 0.4, "066", 175},
    {"Manang", "Chame", 4, 0.05, "066", 250},
    {"Mustang", "Jomsom", 4, 0.05, "069", 360},
    {"Myagdi", "Beni", 4, 0.3, "069", 280},
    {"Parbat", "Kusma", 4, 0.3, "067", 260},
    {"Baglung", "Baglung Bazar", 4, 0.6, "068", 270},
    {"Nawalpur", "Kawasoti,Gaindakot", 4, 1.0, "078", 180},
    // Lumbini
    {"Parasi", "Ramgram,Sunwal", 5, 0.8, "078", 250},
    {"Rupandehi", "Butwal,Bhairahawa,Traffic Chowk,Milanchowk,Devdaha", 5, 5.0, "071", 265},
    {"Kapilvastu", "Taulihawa,Krishnanagar", 5, 0.8, "076", 300},
    {"Palpa", "Tansen", 5, 0.8, "075", 300},
    {"Arghakhanchi", "Sandhikharka", 5, 0.3, "077", 350},
    {"Gulmi", "Tamghas", 5, 0.4, "079", 340},
    {"Pyuthan", "Pyuthan Khalanga", 5, 0.3, "086", 420},
    {"Rolpa", "Liwang", 5, 0.2, "086", 470},
    {"Rukum East", "Rukumkot", 5, 0.1, "088", 520},
    {"Dang", "Ghorahi,Tulsipur,Lamahi", 5, 2.0, "082", 420},
    {"Banke", "Nepalgunj,Kohalpur", 5, 2.5, "081", 520},
    {"Bardiya", "Gulariya,Rajapur", 5, 0.8, "084", 560},
    // Karnali
    {"Rukum West", "Musikot", 6, 0.2, "088", 560},
    {"Salyan", "Salyan Khalanga", 6, 0.3, "088", 500},
    {"Surkhet", "Birendranagar", 6, 1.2, "083", 600},
    {"Dailekh", "Dailekh Bazar", 6, 0.3, "089", 650},
    {"Jajarkot", "Khalanga", 6, 0.2, "089", 680},
    {"Dolpa", "Dunai", 6, 0.05, "087", 800},
    {"Jumla", "Chandannath", 6, 0.2, "087", 760},
    {"Kalikot", "Manma", 6, 0.1, "087", 720},
    {"Mugu", "Gamgadhi", 6, 0.05, "087", 820},
    {"Humla", "Simikot", 6, 0.05, "087", 900},
    // Sudurpashchim
    {"Bajura", "Martadi", 7, 0.1, "097", 820},
    {"Bajhang", "Chainpur", 7, 0.1, "092", 850},
    {"Achham", "Mangalsen", 7, 0.3, "097", 780},
    {"Doti", "Dipayal,Silgadhi", 7, 0.4, "094", 740},
    {"Kailali", "Dhangadhi,Tikapur,Attariya,Lamki", 7, 2.5, "091", 650},
    {"Kanchanpur", "Mahendranagar,Bhimdatta", 7, 1.2, "099", 700},
    {"Dadeldhura", "Amargadhi", 7, 0.3, "096", 720},
    {"Baitadi", "Dasharathchand", 7, 0.3, "095", 780},
    {"Darchula", "Khalanga", 7, 0.15, "093", 850},
};

// These area names are looked up by the third value of each District entry, so their order must
// stay in step with kDistricts. Inserting a name anywhere but the end would move every later
// district to the wrong area. The eight names cover indices 0 to 7.
constexpr const char* kAreas[] = {
    "Kathmandu Valley", "Koshi",   "Madhesh", "Bagmati (Outside Valley)",
    "Gandaki",          "Lumbini", "Karnali", "Sudurpashchim",
};

// Male and female given names are kept in separate, independent arrays, and they need not be the
// same length: there are 48 here and 30 in kFemale.
constexpr const char* kMale[] = {
    "Ramesh",  "Suresh",    "Bikash", "Sagar",   "Nabin",   "Prakash", "Dipendra", "Rajan",
    "Sujan",   "Anil",      "Bishnu", "Hari",    "Krishna", "Manoj",   "Santosh",  "Roshan",
    "Kiran",   "Rabin",     "Sandip", "Dinesh",  "Arjun",   "Bibek",   "Pradip",   "Umesh",
    "Gopal",   "Narayan",   "Mahesh", "Rajesh",  "Sunil",   "Ashok",   "Bimal",    "Laxman",
    "Shankar", "Tek",       "Yuvraj", "Nirajan", "Sabin",   "Milan",   "Prabin",   "Saroj",
    "Kamal",   "Bhupendra", "Ganesh", "Pawan",   "Rupesh",  "Sanjay",  "Binod",    "Keshav",
};

constexpr const char* kFemale[] = {
    "Sita",    "Gita",    "Sarita",  "Anjali",  "Sabina",   "Pooja",   "Sushma", "Nirmala",
    "Kabita",  "Rita",    "Sunita",  "Manisha", "Pratima",  "Srijana", "Bimala", "Laxmi",
    "Asmita",  "Rachana", "Sangita", "Binita",  "Samjhana", "Dipa",    "Puja",   "Shova",
    "Kalpana", "Roshani", "Sapana",  "Muna",    "Alina",    "Prabina",
};

// Surnames have no male or female split. Entries are used as written, including the all-capital
// "KC".
constexpr const char* kSurnames[] = {
    "Shrestha", "Sharma",      "Adhikari", "Thapa",     "Gurung",   "Maharjan",  "Karki",
    "Poudel",   "Rai",         "Tamang",   "Khadka",    "Bhandari", "Acharya",   "KC",
    "Magar",    "Joshi",       "Basnet",   "Dahal",     "Koirala",  "Pandey",    "Limbu",
    "Bista",    "Regmi",       "Ghimire",  "Bhattarai", "Neupane",  "Pokharel",  "Subedi",
    "Shakya",   "Bajracharya", "Tuladhar", "Manandhar", "Yadav",    "Chaudhary", "Mahato",
    "Jha",      "Rana",        "Thakuri",  "Lama",      "Sherpa",   "Dhakal",    "Aryal",
    "Gautam",   "Khanal",      "Rijal",    "Timilsina", "Oli",      "Budha",
};

// Opening words for site names. This is a plain list with no pairing rule in this file, and some
// words, such as Sagar, also occur among the given names.
constexpr const char* kStarts[] = {
    "Shree", "New", "Om", "Jay", "Nava", "Sri", "Maa", "Sagar", "Green", "City", "Care",
};

// Core words for site names. Several of them, such as Sahara, Arogya, Kalyan and Mitra, also
// appear inside chain names below, so a site name and a chain name can share a word.
constexpr const char* kCores[] = {
    "Ganesh",     "Laxmi",     "Saraswati",  "Pashupati",   "Himalayan", "Sagarmatha",
    "Annapurna",  "Gandaki",   "Janaki",     "Koshi",       "Bagmati",   "Manakamana",
    "Siddhartha", "Lumbini",   "Kanchan",    "Sunrise",     "Bishal",    "Arogya",
    "Swasthya",   "Jeevan",    "Sanjeevani", "Dhanwantari", "Shubham",   "Mangalam",
    "Namaste",    "Sahara",    "Pragati",    "Shanti",      "Unnati",    "Sumeru",
    "Trishuli",   "Kalika",    "Durga",      "Shiva",       "Bhagawati", "Muktinath",
    "Gorkha",     "Mechi",     "Seti",       "Karnali",     "Rapti",     "Narayani",
    "Suvidha",    "Samriddhi", "Ujjwal",     "Aashirbad",   "Kalyan",    "Sewa",
    "Mitra",      "Parbati",   "Indreni",    "Chandragiri", "Phewa",     "Rara",
    "Sankalpa",   "Nilgiri",
};

// Forty complete chain names. Each is stored whole, with its group word (Group, Network, Chain,
// Alliance, House or Healthcare) already attached.
constexpr const char* kChains[] = {
    "Sahara Pharma Group",        "Arogya Health Network",     "Himalayan Medicos Chain",
    "Sewa Hospital Group",        "Sanjeevani Pharmacy Chain", "Everfresh Drug Distributors",
    "Nilgiri Diagnostic Network", "Kalyan Polyclinic Group",   "Mitra Medical Chain",
    "Pragati Healthcare",         "Unnati Pharma House",       "Samriddhi Health Alliance",
    "Janaki Medical Group",       "Rapti Care Network",        "Narayani Pharma Chain",
    "Muktinath Healthcare",       "Indreni Medical Stores",    "Shubham Pharma Group",
    "Trishuli Care Group",        "Sumeru Hospital Network",   "Ujjwal Diagnostic Chain",
    "Mechi Medicos Group",        "Seti Health Network",       "Karnali Care Alliance",
    "Phewa Pharmacy Chain",       "Chandragiri Health Group",  "Sankalpa Medical Network",
    "Rara Pharma House",          "Bhagawati Medicos Group",   "Aashirbad Healthcare",
    "Kanchan Medical Alliance",   "Shanti Pharmacy Group",     "Durga Drug House Chain",
    "Gorkha Health Alliance",     "Sunrise Medical Group",     "Dhanwantari Pharma Network",
    "Suvidha Care Chain",         "Mangalam Health Group",     "Kalika Medicos Alliance",
    "Parbati Pharmacy Network",
};

// Bank names behind drawerBanks(). Annapurna Commercial Bank and Kanchan Merchant Bank also appear
// as separate entries in kPhoneBook, so renaming one here leaves the phone book entry unchanged.
constexpr const char* kDrawerBanks[] = {
    "Annapurna Commercial Bank", "Kanchan Merchant Bank",  "Trishuli Development Bank",
    "Koshi Bikas Bank",          "Sumeru Investment Bank", "Gandaki Sahakari Bank",
    "Rapti Commercial Bank",     "Nilgiri Bank Ltd.",      "Janaki Finance Bank",
    "Seti Rural Bank",           "Indreni Credit Bank",    "Lumbini Trust Bank",
};

// There are seven category names. The first number of each kServiceTexts entry runs 0 to 6, and
// its text fits the category at that position: 1 is hardware, 2 is IRD, 3 is payment, and so on.
// Reordering this list would therefore mislabel those texts.
constexpr const char* kCategories[] = {
    "Software Issue",        "Hardware Issue", "IRD",      "Payment",
    "Training/Installation", "Meeting",        "Followup",
};

// Service flags, in clientvisit's column order.
enum : unsigned {
    // Each flag is one bit whose position is the column's place in clientvisit, from bit 0 for
    // InvoiceIssue up to bit 18 for Other, so the whole set fits in an unsigned. A new column
    // takes the next free bit, since inserting one would renumber every later column. For example,
    // InvoiceIssue | Networking is 1 + 128 = 129.
    InvoiceIssue = 1u << 0,
    PaymentFollowup = 1u << 1,
    PaymentCollection = 1u << 2,
    OriginalInvoiceIssue = 1u << 3,
    WindowsInstall = 1u << 4,
    VirusCleaning = 1u << 5,
    PartsReplacement = 1u << 6,
    Networking = 1u << 7,
    RequirementMeeting = 1u << 8,
    ProposalSubmit = 1u << 9,
    ContractSign = 1u << 10,
    InstallationTraining = 1u << 11,
    LackOfTraining = 1u << 12,
    IndexProblem = 1u << 13,
    Mapping = 1u << 14,
    Closing = 1u << 15,
    VirusProblem = 1u << 16,
    SoftwareProblem = 1u << 17,
    Other = 1u << 18,
};

// Support methods as bits: 1 site visit, 2 remote, 3 telephone, 4 extra activities.
constexpr int Site = 1 << 1, Remote = 1 << 2, Phone = 1 << 3, Extra = 1 << 4;

// Each entry holds a category index into kCategories, a mask of support methods, a mask of service
// flags and the visit text. The method numbers in the comment above are used directly as bit
// positions, so Site is 2, Remote 4, Phone 8 and Extra 16. Remote | Phone | Site gives 14, and bit
// 0 is never set. One entry can carry several service flags: VirusCleaning | VirusProblem is 32 +
// 65536 = 65568.
constexpr ServiceText kServiceTexts[] = {
    {0, Remote | Phone | Site, SoftwareProblem,
     "Stock report showed negative balance; batch quantities corrected"},
    {0, Remote | Site, IndexProblem,
     "Bill entry very slow; database reindexed and statistics refreshed"},
    {0, Remote | Phone, SoftwareProblem, "Expiry report not opening; report file replaced"},
    {0, Remote | Phone, SoftwareProblem, "Sales return could not be saved; pending return cleared"},
    {0, Remote | Site, Mapping, "Supplier purchase import from Excel mapped to items"},
    {0, Remote | Site, Closing, "Year-end closing done and opening stock carried forward"},
    {0, Remote | Phone, LackOfTraining, "New cashier shown how to take credit sales and returns"},
    {0, Site | Remote, Mapping, "Barcode scanner and USB bill printer mapped"},
    {0, Phone | Remote, SoftwareProblem,
     "Discount not applied on bill; item discount setting corrected"},
    {0, Remote | Site, SoftwareProblem, "Scheduled backup failing; backup job set up again"},
    {0, Remote | Phone, SoftwareProblem, "Duplicate patient registration merged"},
    {0, Remote | Site, SoftwareProblem, "Lab report format changed as per doctor's request"},
    {0, Remote | Site, SoftwareProblem, "IPD discharge bill error resolved"},
    {0, Phone, LackOfTraining, "Explained how to print the day book and closing summary"},
    {0, Remote | Phone, Mapping, "ODBC link for the accounts program set up again"},
    {0, Remote | Site, IndexProblem, "Item master index damaged after power cut; rebuilt"},
    {0, Phone | Remote, Other, "Printer margin of the bill adjusted"},
    {0, Remote | Phone, SoftwareProblem, "Password of the counter user reset"},
    {1, Site, WindowsInstall, "Windows reinstalled on the counter computer and program set up"},
    {1, Site | Remote, VirusCleaning | VirusProblem, "Virus removed and antivirus updated"},
    {1, Site, PartsReplacement, "Hard disk replaced and data restored from backup"},
    {1, Site, Networking, "LAN cable and switch replaced; billing counters connected again"},
    {1, Site, PartsReplacement, "Bill printer head cleaned and ribbon replaced"},
    {1, Site | Phone, Other, "UPS battery weak; advised replacement"},
    {1, Site, Networking, "Server shared folder permissions set for the new computer"},
    {2, Remote | Site, SoftwareProblem, "IRD billing sync error fixed"},
    {2, Remote | Phone, Other, "CBMS login details updated"},
    {2, Remote, SoftwareProblem, "Materialized view of sales sent to IRD"},
    {2, Remote | Site, Other, "IRD audit log exported for the tax office"},
    {3, Extra | Phone, PaymentFollowup, "Payment follow-up for the annual service charge"},
    {3, Extra | Site, PaymentCollection, "Cheque collected for the annual service charge"},
    {3, Extra | Site, OriginalInvoiceIssue, "Original invoice delivered"},
    {3, Extra | Site, InvoiceIssue, "Estimate invoice handed over for the annual service"},
    {3, Phone, PaymentFollowup, "Reminded the owner about the pending dues"},
    {4, Site, InstallationTraining, "Version upgrade installed and staff trained"},
    {4, Site | Remote, InstallationTraining, "Training on purchase and stock module"},
    {4, Site, InstallationTraining, "Training for the new pharmacist"},
    {4, Remote, InstallationTraining, "Online training on the reports menu"},
    {5, Extra | Site, RequirementMeeting, "Requirement meeting with the hospital management"},
    {5, Extra | Site, ProposalSubmit, "Proposal submitted for the lab module"},
    {5, Extra | Site, ContractSign, "Annual service contract renewed and signed"},
    {5, Extra, RequirementMeeting, "Demonstration of the new version to the director"},
    {6, Phone | Remote, Other, "Follow-up after the upgrade; everything working"},
    {6, Phone, Other, "Checked the earlier problem; no complaint since"},
    {6, Extra | Phone, Other, "Follow-up on the proposal sent last month"},
};

// Six notes for issues left open. Unlike kServiceTexts, they carry no category, method or flag
// values.
constexpr const char* kUnsolved[] = {
    "Waiting for the client to buy a new printer",
    "Client busy; will call back after the audit",
    "Needs a site visit next week",
    "Hardware vendor to replace the motherboard",
    "Client to send the supplier's file again",
    "Pending approval from the owner",
};

// Each sale item is a name, two amounts and two true/false values. In every row the first amount
// is smaller than the second, for example 900 and 1500 for the paper rolls. New items should keep
// the smaller amount first to match the existing rows.
constexpr SaleItem kSales[] = {
    {"THERMAL BILL PAPER ROLL (10 PCS)", 900, 1500, true, true},
    {"DOT MATRIX RIBBON (5 PCS)", 1200, 2000, false, true},
    {"BARCODE LABEL ROLL", 800, 1400, true, true},
    {"ADDITIONAL USER LICENCE", 5000, 15000, false, false},
    {"IRD INTEGRATION MODULE", 15000, 25000, false, false},
    {"DATA MIGRATION FROM OLD SYSTEM", 5000, 12000, false, false},
    {"CUSTOM REPORT DEVELOPMENT", 3000, 12000, false, false},
    {"STAFF TRAINING CHARGE", 2000, 6000, false, false},
    {"BARCODE MODULE", 8000, 15000, true, false},
    {"SMS ALERT PACKAGE", 3000, 6000, false, false},
    {"CLOUD BACKUP SERVICE (1 YEAR)", 4000, 9000, false, false},
    {"RE-INSTALLATION CHARGE", 1500, 3500, false, false},
};

// Each phone book entry is a name, a place and a note. The place is free text: most give a
// locality and a town separated by a comma, but some, such as "Nepalgunj" and "Dhangadhi", give
// only the town.
constexpr PhoneEntry kPhoneBook[] = {
    {"Himal Computer Suppliers", "New Road, Kathmandu",
     "Printers, UPS and spare parts; ask for the service desk"},
    {"Bagmati IT Solutions", "Putalisadak, Kathmandu", "Computer and network parts on credit"},
    {"Everlink Internet", "Kamaladi, Kathmandu", "Office internet; account number on the router"},
    {"Nilgiri Printers", "Bagbazar, Kathmandu", "Bill books and letterheads"},
    {"Sajilo Courier Service", "Tripureshwor, Kathmandu", "Documents to outside-valley clients"},
    {"Inland Revenue Office", "Lazimpat, Kathmandu", "VAT returns and PAN queries"},
    {"Department of Drug Administration", "Bijulibazar, Kathmandu",
     "Pharmacy registration queries"},
    {"Annapurna Commercial Bank", "Durbar Marg, Kathmandu", "Current account of the office"},
    {"Kanchan Merchant Bank", "Teku, Kathmandu", "Cheque clearing"},
    {"Gandaki Paper House", "Mahendrapul, Pokhara", "Bill paper rolls for Pokhara clients"},
    {"Rupandehi Computer Centre", "Traffic Chowk, Butwal", "Hardware support partner in Butwal"},
    {"Koshi Tech Traders", "Main Road, Biratnagar", "Hardware support partner in Biratnagar"},
    {"Narayani Computers", "Adarshanagar, Birgunj", "Hardware support partner in Birgunj"},
    {"Rapti Infotech", "Nepalgunj", "Hardware support partner in Nepalgunj"},
    {"Seti Computer Service", "Dhangadhi", "Hardware support partner in the far west"},
    {"Chitwan Digital Hub", "Narayangarh, Chitwan", "Hardware support partner in Chitwan"},
    {"Office Landlord", "New Baneshwor, Kathmandu", "Rent paid by the 7th of each month"},
    {"Electricity Office", "Ratnapark, Kathmandu", "Power cut schedule"},
    {"Pharmacists' Association", "Thapathali, Kathmandu", "Members list and events"},
    {"Hospital Owners' Society", "Bhatbhateni, Kathmandu", "Annual meet of hospital owners"},
    {"Sumeru Travels", "Thamel, Kathmandu", "Air tickets for staff on field visits"},
    {"Trishuli Hotel", "Bharatpur, Chitwan", "Stay for staff on field visits"},
    {"Phewa Guest House", "Lakeside, Pokhara", "Stay for staff on field visits"},
    {"Indreni Stationers", "Baneshwor, Kathmandu", "Office stationery"},
};

} // namespace

// Each accessor wraps its array in a std::span whose length comes from the array type. Adding or
// removing table rows therefore needs no change here. The arrays have static storage, so the
// returned spans stay valid for the whole program.
std::span<const District> districts() {
    return kDistricts;
}
std::span<const char* const> areas() {
    return kAreas;
}
std::span<const char* const> maleNames() {
    return kMale;
}
std::span<const char* const> femaleNames() {
    return kFemale;
}
std::span<const char* const> surnames() {
    return kSurnames;
}
std::span<const char* const> siteNameStarts() {
    return kStarts;
}
std::span<const char* const> siteNameCores() {
    return kCores;
}
std::span<const char* const> chainNames() {
    return kChains;
}
std::span<const char* const> drawerBanks() {
    return kDrawerBanks;
}
std::span<const char* const> serviceCategories() {
    return kCategories;
}
// The span gives callers direct const access to the constexpr entries. Reading through it never
// copies the table, and the entries cannot be changed through it.
std::span<const ServiceText> serviceTexts() {
    return kServiceTexts;
}
std::span<const char* const> unsolvedNotes() {
    return kUnsolved;
}
std::span<const SaleItem> saleItems() {
    return kSales;
}
// The last accessor. Like every table above, kPhoneBook has a fixed, non-zero number of rows, so
// the span returned here is never empty.
std::span<const PhoneEntry> phoneBook() {
    return kPhoneBook;
}

} // namespace orv::demo
