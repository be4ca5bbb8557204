-- The next receipt number of a firm and fiscal year in one call: under the receipt key lock
-- when asked from a posting's transaction, which then holds it only from here to its commit.
-- A cancelled receipt keeps its number, so the next one comes after it too.
create or replace function next_receipt_no(p_prefix varchar, p_firm integer,
                                           p_firmtype varchar, p_lock boolean)
returns varchar
language plpgsql as $$
declare
    v_last      varchar;
    v_cancelled varchar;
    v_next      varchar;
begin
    if p_lock then
        -- The key every writer of receipt numbers takes.
        perform pg_advisory_xact_lock(hashtext('cashreceipt'));
    end if;
    select max(r.r_no) into v_last from cashreceipt r where r.firm = p_firm and r.fy = p_prefix;
    v_next := case when coalesce(v_last, '') = '' then p_prefix || p_firmtype || 'RE0000001'
                   else receipt_no_after(v_last) end;
    select max(c.r_no) into v_cancelled
    from cashreceipt_cancelled c
    where c.firm = p_firm and c.fy = p_prefix;
    if coalesce(v_cancelled, '') <> '' and left(v_cancelled, 4) = left(v_next, 4)
       and v_cancelled collate "C" >= v_next collate "C" then
        v_next := receipt_no_after(v_cancelled);
    end if;
    return v_next;
end
$$;

-- The number after a code: its four letters and its serial plus one, seven digits at least.
create or replace function receipt_no_after(p_code varchar) returns varchar
language plpgsql immutable as $$
declare
    v_serial bigint;
begin
    begin
        v_serial := trim(substr(p_code, 5))::bigint;
    exception when invalid_text_representation or numeric_value_out_of_range then
        raise exception '''%'' is not a valid integer value', substr(p_code, 5);
    end;
    if v_serial < 0 then
        raise exception '''%'' is not a valid integer value', substr(p_code, 5);
    end if;
    return left(p_code, 4) || case when length((v_serial + 1)::text) < 7
                                   then lpad((v_serial + 1)::text, 7, '0')
                                   else (v_serial + 1)::text end;
end
$$;
