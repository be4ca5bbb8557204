-- The snapshot's upper bound moves whenever any transaction that took an id ends, autovacuum's
-- analyze among them, and the grids were read again for nothing. It matters only while a
-- writer holds the bound itself (a writer that took its id after the last one ended, which
-- the snapshot does not list), so only then is it part of the stamp.
create or replace function dash_stamp() returns text
language plpgsql volatile as $$
declare
    v_changes bigint;
    v_snapshot pg_snapshot;
    v_busy text;
    v_beyond text := '';
begin
    select d.last_value into v_changes from dash_change d;
    v_snapshot := pg_current_snapshot();
    select string_agg(x::text, ',' order by x) into v_busy from pg_snapshot_xip(v_snapshot) x;
    begin
        if pg_xact_status(pg_snapshot_xmax(v_snapshot)) = 'in progress' then
            v_beyond := pg_snapshot_xmax(v_snapshot)::text;
        end if;
    exception when others then
        -- The bound is no transaction's yet: nobody works beyond it.
        null;
    end;
    return v_changes || ';' || getdate()::date || ';' || coalesce(v_busy, '') || ';' || v_beyond;
end
$$;
