-- Stored procedures the program calls as "select * from sp_name(args)".
-- Parameters carry a p_ prefix so they never shadow column names.

-- Inserts or updates one firm. The two integers before the PAN are passed
-- by the caller but carry nothing; a new firm gets the type letter of its
-- number (1 = A, 2 = B, ...), an existing one keeps its own.
create or replace function sp_update_firms(
    p_firmname  varchar,
    p_active    integer,
    p_regno     varchar,
    p_shortfirm varchar,
    p_store     integer,
    p_count     integer,
    p_firm      integer,
    p_x1        integer,
    p_x2        integer,
    p_pan       varchar)
returns void
language plpgsql as $$
begin
    insert into firms as f (firm, firmname, active, RegNo, shortfirm, store, ac_code, firm_pan, firmtype)
    values (p_firm, p_firmname, p_active, p_regno, p_shortfirm, p_store, p_count, p_pan,
            chr(ascii('A') + p_firm - 1))
    on conflict (firm) do update
    set firmname  = excluded.firmname,
        active    = excluded.active,
        RegNo     = excluded.RegNo,
        shortfirm = excluded.shortfirm,
        store     = excluded.store,
        ac_code   = excluded.ac_code,
        firm_pan  = excluded.firm_pan,
        firmtype  = coalesce(f.firmtype, excluded.firmtype);
end
$$;

-- Adds a client group under the next free number. The lock serialises
-- concurrent callers until their transactions end.
create or replace function sp_clientgroupInsert(p_groupname varchar)
returns void
language plpgsql as $$
begin
    perform pg_advisory_xact_lock(hashtext('clientgroup'));
    insert into clientgroup (grpid, groupname)
    select coalesce(max(grpid), 0) + 1, p_groupname
    from clientgroup;
end
$$;

-- Queues an e-mail; a delivery job sends it.
create or replace function sp_EmailSend(
    p_url        varchar,
    p_recipient  varchar,
    p_recipient2 varchar,
    p_sender     varchar,
    p_name       varchar,
    p_body       text)
returns void
language plpgsql as $$
begin
    insert into notice_queue (kind, url, recipient, recipient2, sender, subject, body)
    values ('EMAIL', p_url, p_recipient, p_recipient2, p_sender, p_name, p_body);
end
$$;

-- Queues an SMS. The gateway token is accepted for the call's sake but not
-- stored: the delivery job uses its own.
create or replace function sp_SMSSend(
    p_url    varchar,
    p_sender varchar,
    p_token  varchar,
    p_mobile varchar,
    p_text   text)
returns void
language plpgsql as $$
begin
    insert into notice_queue (kind, url, recipient, sender, body)
    values ('SMS', p_url, p_mobile, p_sender, p_text);
end
$$;
