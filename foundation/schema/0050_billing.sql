-- Procedures of the invoice and receipt screens.

-- The e-mail address and mobile number of one employee; no row for an
-- unknown id.
create or replace function sp_EmplistById(p_id integer)
returns table (email varchar, mobileno varchar)
language plpgsql stable as $$
begin
    return query
    select e.email, e.mobileno
    from emplist e
    where e.id = p_id;
end
$$;
