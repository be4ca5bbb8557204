-- Reference data of a new database: month names, fiscal years, settings,
-- the house's firms, the menu catalogue and the built-in administrator.

insert into NepaliMonth (serial, MonthName, EngMonth) values
    ('01', 'Baisakh', 'January'),
    ('02', 'Jestha',  'February'),
    ('03', 'Ashad',   'March'),
    ('04', 'Shrawan', 'April'),
    ('05', 'Bhadra',  'May'),
    ('06', 'Ashwin',  'June'),
    ('07', 'Kartik',  'July'),
    ('08', 'Mangsir', 'August'),
    ('09', 'Poush',   'September'),
    ('10', 'Magh',    'October'),
    ('11', 'Falgun',  'November'),
    ('12', 'Chaitra', 'December');
-- EngMonth fills the AD month list of the date-range dialog ("04 April"),
-- so it holds the Gregorian month of the same number, not a translation.

-- One fiscal year per BS year from 2070, each starting on the first day of
-- Shrawan, with consecutive prefixes from A. Year closing appends more rows
-- up to prefix Z itself.
insert into FiscalYr (prefix, fiscalyear, startdate, account_close)
select chr(ascii('A') + (y - 2070)),
       'FY' || right(y::text, 2) || right((y + 1)::text, 2),
       y::text || '/04/01',
       'FALSE'
from generate_series(2070, 2090) as y;

-- Settings. edited = 1 marks the items offered by the configuration editor;
-- the others are kept by their own screens (company profile, IRD and backup
-- setup, year closing, master password) or never change.
insert into config (sn, item, value, description, edited)
select ord, item, value, description, edited
from (values
    ( 1, 'DATABASE',                'POSTGRES', 'SERVER DIALECT OF THIS DATABASE', 0),
    ( 2, 'PREFIX',                  '',         'PREFIX OF THE CURRENT FISCAL YEAR', 0),
    ( 3, 'VAT',                     '13',       'VAT PERCENT', 1),
    ( 4, 'TDS',                     '1.5',      'TDS PERCENT', 1),
    ( 5, 'VOUCHCOPY',               '1',        'NUMBER OF VOUCHER COPIES', 1),
    ( 6, 'FOUR-DIGIT',              'NO',       'FOUR DECIMAL PLACES IN AMOUNTS (YES/NO)', 1),
    ( 7, 'PASS-CHECK',              'NO',       'PASSWORDS NEED LETTERS AND DIGITS (YES/NO)', 1),
    ( 8, 'TDS_CODE',                '0',        'ACCOUNT CODE OF THE TDS LEDGER', 1),
    ( 9, 'CLIENT_EXPORT',           'NO',       'SHOW EXPORT TO OLD SYSTEM (YES/NO)', 1),
    (10, 'IMAGEPATH',               '',         'FOLDER OF CLIENT DOCUMENTS AND USER PHOTOS', 1),
    (11, 'CRYSTALSERVER',           '',         'DATA SOURCE OF THE REPORT TOOL', 1),
    (12, 'SMSPASSWORD',             '',         'SMS GATEWAY TOKEN', 1),
    (13, 'BACKUP-PATH',             '',         'BACKUP FOLDER', 1),
    (14, 'LOCALHOST',               'localhost','HOST OF THE WEB APPLICATION', 1),
    (15, 'LOCALHOST_BROWSER',       '',         'BROWSER COMMAND FOR THE WEB APPLICATION', 1),
    (16, 'VATABLE',                 'YES',      'VAT REGISTERED (YES/NO)', 1),
    (17, 'BULK_SYSTEM',             'NO',       'BULK SYSTEM (YES/NO)', 1),
    (18, 'PRINTERS',                '',         'PRINTER SETTING', 1),
    (19, 'DATABASENAME',            '',         'DATABASE NAME FOR EXPORT BACKUPS', 1),
    (20, 'COMPANY1',                'Orvante Solutions Pvt. Ltd.', 'NAME OF COMPANY 1', 0),
    (21, 'ADDRESS',                 'Kathmandu, Nepal', 'COMPANY ADDRESS', 0),
    (22, 'TELEPHONE1',              '',         'COMPANY TELEPHONE', 0),
    (23, 'MOBILE',                  '',         'COMPANY MOBILE NUMBER', 0),
    (24, 'EMAIL',                   '',         'COMPANY E-MAIL', 0),
    (25, 'WEBSITE',                 '',         'COMPANY WEB SITE', 0),
    (26, 'VENUE',                   '',         'VENUE', 0),
    (27, 'SUPERVISOR',              '',         'SUPERVISOR', 0),
    (28, 'VERSION',                 '',         'PROGRAM TYPE', 0),
    (29, 'COMPILE',                 '',         'COMPILE TYPE', 0),
    (30, 'BACKUP',                  'BK-Orvant-', 'BACKUP FILE NAME STEM', 0),
    (31, 'IRDSYNC',                 'NO',       'IRD SYNCHRONISATION (YES/NO)', 0),
    (32, 'IRDUSERNAME',             '',         'IRD USER', 0),
    (33, 'IRDPASSWORD',             '',         'IRD PASSWORD', 0),
    (34, 'IRDURL',                  '',         'IRD LOCAL URL', 0),
    (35, 'IRD_CBMS_URL',            '',         'IRD CBMS URL', 0),
    (36, 'IRD_START_DATE',          '',         'IRD START DATE', 0),
    (37, 'BACKUP_NETWORK_SYSTEM',   'NO',       'COPY BACKUPS TO A NETWORK SHARE (YES/NO)', 0),
    (38, 'BACKUP_NETWORK_DRIVE',    '',         'NETWORK BACKUP DRIVE', 0),
    (39, 'BACKUP_NETWORK_PATH',     '',         'NETWORK BACKUP PATH', 0),
    (40, 'BACKUP_NETWORK_USERNAME', '',         'NETWORK BACKUP USER', 0),
    (41, 'BACKUP_NETWORK_PASSWORD', '',         'NETWORK BACKUP PASSWORD', 0),
    (42, 'THEME',                   '',         'WINDOW STYLE', 0),
    (43, 'MASTER',                  '',         'MASTER PASSWORD', 0)
) as v (ord, item, value, description, edited);
-- DOS2VISUAL is left out on purpose: the company profile adds it on its
-- first save.

-- The current fiscal year is the latest one that has started by today;
-- before the first one, the first.
update config
set value = coalesce(
        (select f.prefix
         from FiscalYr f
         join calendar c on c.bs_date = f.startdate
         where c.ad_date <= current_date
         order by f.startdate desc
         limit 1),
        (select prefix from FiscalYr order by startdate limit 1))
where item = 'PREFIX';

insert into firms (firm, firmname, shortfirm, active, RegNo, firm_pan, firmtype, store, ac_code) values
    (1, 'Orvante Solutions Pvt. Ltd.', 'OSPL', 1, '1207/066/067', '609312874', 'A', 0, 0),
    (2, 'PROVISION 2',                 '',     0, '',             '',          'B', 0, 0);

-- Main-menu items by their menu id.
insert into menusys (menuid, menuname) values
    ( 1, 'Firm'),
    ( 2, 'Client Profile'),
    ( 3, 'Client Info'),
    ( 4, 'Hardware Bill Entry'),
    ( 5, 'Staffwise Client List'),
    ( 6, 'Prog Typewise Client List'),
    ( 7, 'Companywise Client List'),
    ( 8, 'Visit Charge Client List'),
    ( 9, 'Deactivated Client List'),
    (10, 'Visit'),
    (11, 'Visit Entry'),
    (12, 'Client Visit Summary'),
    (13, 'Staff Visit Summary'),
    (14, 'Staff Visit Detail'),
    (15, 'Servicetype Visit Detail'),
    (16, 'Invoice'),
    (17, 'Invoice Estimate'),
    (18, 'Invoice Book'),
    (19, 'AMC Bill Not Raised'),
    (20, 'Invoice Not Distributed'),
    (21, 'Original Invoice not Distributed'),
    (22, 'Due Report'),
    (23, 'Receipt'),
    (24, 'Cash / Cheque Receipt'),
    (25, 'Receipt Book'),
    (26, 'Staffwise Collection / Target'),
    (27, 'AMC Collection Report'),
    (28, 'Catalogue'),
    (29, 'Staff Setup'),
    (30, 'Prg Type Setup'),
    (31, 'Version Setup'),
    (32, 'Compile Type Setup'),
    (33, 'Maintaince & Utility'),
    (34, 'Data Import'),
    (35, 'Closing Balance'),
    (36, 'Telephone'),
    (37, 'Year Closing'),
    (38, 'Fiscal Year Close'),
    (39, 'Fiscal Year Re-Open'),
    (40, 'Calculator'),
    (41, 'Change Effective Date'),
    (42, 'Date Convertor'),
    (43, 'Backup Database'),
    (44, 'Setup'),
    (45, 'User Setup'),
    (46, 'Master Password Change'),
    (47, 'Menu Control'),
    (48, 'Change Password'),
    (49, 'Exit'),
    (50, 'Company Profile');

-- The built-in administrator. Its password is set when the database is
-- created for a site; until then it is empty.
insert into userlist (USERID, loginid, USERNAME, PASSWORD, LOGEDIN, status, SUPERVISOR,
                      DISCOUNT, C_PRICE, opdcredit, ipdcredit, gencredit, salreturn, opensales,
                      blocklastyr, user_inv_return, refund, opddisc, UserPharmaDisc,
                      sample_collection, testresult, verify, report, setup, ipdcash, gencash,
                      auto_backup, memberedit, refid, cashreport, created_userid, create_datetime,
                      dpid, online_user)
values (1, 'ADMIN', 'ADMIN', '', 0, 'Active', 1,
        0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 1, getdate(),
        0, 0);

-- Group 1 is "no group".
insert into clientgroup (grpid, groupname) values (1, 'N/A');

insert into SERVICE_TYPE (SN, SERVICE_TYPE, salestype) values
    (1, 'ANNUAL SERVICE', 'AS'),
    (2, 'VISIT CHARGE',   'VC'),
    (3, 'OTHER SALES',    'OS');

insert into category_type (id, category) values
    ('A', 'Category A'),
    ('B', 'Category B'),
    ('C', 'Category C'),
    ('D', 'Category D');

-- Head office: clients of this sector must give a 10-digit mobile number.
insert into sector (sect_code, sector, local_id) values (1, 'HO', 0);

-- Groups of the chart of accounts used by this program: new clients' accounts
-- go to 101/102; bank and cash accounts to 100/100.
insert into ac_group (gr_code, grname, ac_type, serial) values
    (100, 'Cash & Bank',    'ASSETS', 1),
    (101, 'Sundry Debtors', 'ASSETS', 2);
insert into ac_subgroup (sb_code, gr_code, sbname, serial) values
    (100, 100, 'Cash & Bank', 1),
    (102, 101, 'Clients',     2);
