-- Procedures of the client screen.

-- What the invoices of one contract row still lack of being paid: the
-- amount less what has been received (receipt discounts count as received).
-- An overpaid invoice lowers the sum. Always one row, 0 when nothing is due.
create or replace function sp_InvoiceclientDue(p_sn integer)
returns table (due numeric)
language plpgsql stable as $$
begin
    return query
    select coalesce(sum(i.amount - i.paid), 0)::numeric(12,2)
    from invoice i
    where i.sn = p_sn;
end
$$;

-- The service areas for the area list, by name.
create or replace function sp_client_areaselect()
returns table (area_id integer, area_name varchar)
language plpgsql stable as $$
begin
    return query
    select a.area_id, a.area_name
    from client_area a
    order by a.area_name, a.area_id;
end
$$;
