-- The configuration list's search: items whose name, value or description holds the
-- text, in any letter case.
create or replace function sp_ConfigValueAll(search varchar)
returns table (sn integer, item varchar, value varchar, description varchar)
language sql stable as $$
    select c.sn, c.item::varchar, c.value, c.description
    from config c
    where c.item ilike '%' || replace(replace(replace(coalesce(search, ''), '\', '\\'),
                                              '%', '\%'), '_', '\_') || '%'
       or c.value ilike '%' || replace(replace(replace(coalesce(search, ''), '\', '\\'),
                                               '%', '\%'), '_', '\_') || '%'
       or c.description ilike '%' || replace(replace(replace(coalesce(search, ''), '\', '\\'),
                                                     '%', '\%'), '_', '\_') || '%'
    order by c.sn
$$;

-- Kept for other programs that call it. Here the operating system mounts the backup
-- share; the database server mounts nothing, and no password is passed to it.
create or replace function SP_NetworkDriveCreate(drive varchar, path varchar,
                                                 username varchar, password varchar)
returns void language sql as $$ select $$;
