-- Reads of the invoice book and the receipt book.

-- The discounts of an invoice's receipts, from the index alone: only some receipts have one.
create index if not exists cashreceipt_discount_inv_no on cashreceipt (inv_no) include (discount)
    where discount <> 0;

-- The receipts of a bank clearing month, as the book asks for them.
create index if not exists cashreceipt_clearing_month on cashreceipt (substring(bs_month, 1, 7));

-- A year of the books in date order with what their counts, totals, conditions and usual
-- sorts read, from the index alone: the receipts of a year lie scattered over the table.
create index if not exists invoice_book on invoice (ddate, inv_no)
    include (sn, amount, paid, staff, firm, salestype, distribute, original_inv, payment_date);
create index if not exists cashreceipt_book on cashreceipt (ddate, r_no)
    include (sn, total, discount, tds, amount, staff, staff1, cash, ledgerpost);
