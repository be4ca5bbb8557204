-- The writers still at work are taken from this database's sessions, not from the snapshot:
-- the snapshot is the whole server's, so any transaction of another database, or one that
-- took an id and wrote nothing the lists show (autovacuum's analyze among them), made every
-- workstation read its lists again.
create or replace function dash_stamp() returns text
language plpgsql volatile as $$
declare
    v_changes bigint;
    v_busy text;
begin
    select d.last_value into v_changes from dash_change d;
    select string_agg(a.backend_xid::text, ',' order by a.backend_xid::text) into v_busy
    from pg_stat_activity a
    where a.datname = current_database() and a.backend_xid is not null
      and a.pid <> pg_backend_pid();
    return v_changes || ';' || getdate()::date || ';' || coalesce(v_busy, '');
end
$$;
