-- The reference lists the entry screens offer are kept by each session once read; a count of
-- the writes to their tables tells a session opening a screen whether they changed since.

create table if not exists reference_list_writes (
    one    boolean primary key default true check (one),
    writes bigint  not null default 0
);
insert into reference_list_writes (one, writes) values (true, 0) on conflict (one) do nothing;

create or replace function reference_list_written() returns trigger
language plpgsql as $$
begin
    update reference_list_writes set writes = writes + 1;
    return null;
end
$$;

do $$
declare
    t text;
begin
    foreach t in array array['sector', 'emplist', 'client_area', 'platform_type', 'program_type',
                             'program_version', 'compile_type', 'firms'] loop
        execute format('drop trigger if exists %I on %I', t || '_list_written', t);
        execute format('create trigger %I after insert or update or delete or truncate on %I
                        for each statement execute function reference_list_written()',
                       t || '_list_written', t);
    end loop;
end
$$;
