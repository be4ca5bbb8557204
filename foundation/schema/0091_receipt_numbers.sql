-- The next receipt number is the greatest of its firm and fiscal year: read from this index
-- instead of walking every later firm's receipts.
create index if not exists cashreceipt_firm_fy_r_no on cashreceipt (firm, fy, r_no);
