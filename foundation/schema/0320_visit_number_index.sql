-- A new visit takes the next serial of its fiscal year: the highest serial is read from the
-- end of this index instead of from every visit of the year.
create index if not exists clientvisit_fy_serial on clientvisit (fy, (substr(inv_no, 5)::bigint))
    where inv_no ~ '^.{4}[0-9]+$';
