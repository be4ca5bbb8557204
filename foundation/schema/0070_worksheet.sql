-- Daily work sheets: one line per staff member, client and day, with a remark.
-- The main menu's dashboard (sp_visitwithworksheet) reads the same lines; both
-- name the client through its contract row (sn).

-- Lines of one day, for one staff member or (0) for all, filtered by a search
-- text over the client and the remark when one is given; in the order written.
create or replace function sp_WorkSheetselect(p_search text, p_staff integer, p_date date)
returns table (
    sno      integer,
    ddate    date,
    bs_date  varchar,
    staff    integer,
    empname  varchar,
    sn       integer,
    id       integer,
    firmname varchar,
    remarks  text,
    userid   integer,
    created  timestamp)
language sql stable as $$
    select w.sno, w.ddate, k.bs_date::varchar, w.staff, e.empname::varchar, w.sn, w.id,
           c.firmname::varchar, w.remarks, w.userid, w.created
    from staff_worksheet w
    left join calendar k on k.ad_date = w.ddate
    left join emplist e on e.id = w.staff
    left join client c on c.sn = w.sn
    where w.ddate = p_date
      and (coalesce(p_staff, 0) = 0 or w.staff = p_staff)
      and (coalesce(p_search, '') = ''
           or strpos(lower(c.firmname), lower(p_search)) > 0
           or strpos(lower(w.remarks), lower(p_search)) > 0)
    order by e.empname, w.sno
$$;

-- Adds one line; the client's contract row and id may be null (a job not tied
-- to a client).
create or replace function sp_staff_worksheetInsert(p_date date, p_staff integer, p_sn integer,
                                                    p_id integer, p_remarks text,
                                                    p_userid integer)
returns void
language sql as $$
    insert into staff_worksheet (ddate, staff, sn, id, remarks, userid)
    values (p_date, p_staff, p_sn, p_id, p_remarks, p_userid)
$$;
