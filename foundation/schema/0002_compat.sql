-- Functions the program's SQL calls by names this server lacks but whose
-- call syntax it accepts, so the statement texts need not change.

-- The server clock as a local date-time (no time zone), like the
-- "getdate()" stamps of create_datetime and created_datetime. It is the
-- start of the current transaction, so one transaction stamps one moment.
create function getdate() returns timestamp
language sql stable parallel safe
as $$ select localtimestamp $$;

-- Length without trailing blanks, as the program's len() expects.
create function len(s text) returns integer
language sql immutable strict parallel safe
as $$ select length(rtrim(s, ' ')) $$;
