-- Failed logins, so that repeated guessing locks the user on every workstation. The typed
-- text is never kept; an unlock marks the rows cleared instead of deleting them.
create table if not exists loginfailure (
    sn        bigserial primary key,
    userid    integer not null,
    station   varchar,
    failed_at timestamp not null default localtimestamp,
    cleared   smallint not null default 0 check (cleared in (0, 1))
);
create index if not exists loginfailure_user_time on loginfailure (userid, failed_at)
    where cleared = 0;

insert into config (sn, item, value, description, edited)
select (select coalesce(max(sn), 0) from config) + ord, item, value, description, 1
from (values
    (1, 'LOGIN-LOCK-FAILURES', '5',  'WRONG PASSWORDS THAT LOCK A USER'),
    (2, 'LOGIN-LOCK-MINUTES',  '15', 'MINUTES THE WRONG PASSWORDS ARE COUNTED AND A LOCK LASTS')
) as v(ord, item, value, description)
where not exists (select 1 from config c where c.item = v.item);
