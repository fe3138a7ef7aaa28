"""The JES interface of a z/OS FTP server, for ftp_server.py --jes LEVEL.

SITE FILETYPE=JES switches a connection to JES and SITE FILETYPE=SEQ back; STAT names the level
("211-JESINTERFACELEVEL is N"). Under FILETYPE=JES:

- STOR takes the text as a job: the reply is "250-It is known to JES as JOB00101" (with
  --jes-short-ids "J0000101"), and a job is made from it: its name from the JOB card (none: a
  JCL error), its owner the user, its class from CLASS= (else A), and its spool files: the
  messages (JESMSGLG), the JCL as submitted (JESJCL), the allocation messages (JESYSMSG) and a
  SYSPRINT for each EXEC step. A comment card "//* RESULT: ABEND=S0C4" gives the job that end
  in place of RC=0000.
- A job is INPUT for --jes-step seconds after the submit, ACTIVE for as long again, then
  OUTPUT (0: at once OUTPUT), so a test decides how long following takes.
- LIST lists the jobs (level 2: those SITE JESJOBNAME=, JESOWNER=, JESSTATUS= let through, by
  default the user's own; level 1: those named after the user ID and one character), "LIST
  JOBnnnnn" one job and its spool files (level 2), RETR JOBnnnnn.n one spool file and
  JOBnnnnn.x all of them, DELE JOBnnnnn purges the job.

Every other command, and every command under FILETYPE=SEQ, goes to the server as ever.
"""

import fnmatch
import re
import time

JOBS = {}
NEXT = [101]


class Job:
    def __init__(self, number, short_ids, owner, text):
        self.id = ("J%07d" if short_ids else "JOB%05d") % number
        self.owner = owner
        self.submitted = time.monotonic()
        lines = text.decode("latin-1").replace("\r\n", "\n").split("\n")
        card = re.match(r"//(\S+)\s+JOB\b", lines[0]) if lines else None
        self.name = card.group(1) if card else "NONAME"
        found = re.search(r"CLASS=(\w)", lines[0]) if card else None
        self.job_class = found.group(1) if found else "A"
        result = [m.group(1) for m in (re.match(r"//\* RESULT: (\S+)", l) for l in lines) if m]
        self.end = "JCL error" if not card else (result[0] if result else "RC=0000")
        steps = [m.group(1) for m in (re.match(r"//(\S+)\s+EXEC\b", l) for l in lines) if m]
        jcl = "".join("%5d %s\r\n" % (n + 1, l) for n, l in enumerate(lines) if l)
        self.files = [
            ("JES2", "", "H", "JESMSGLG",
             " $HASP373 %s STARTED - INIT 1 - CLASS %s\r\n $HASP395 %s ENDED - %s\r\n"
             % (self.name, self.job_class, self.name, self.end)),
            ("JES2", "", "H", "JESJCL", jcl),
            ("JES2", "", "H", "JESYSMSG", " IEF142I %s - STEP WAS EXECUTED\r\n" % self.name),
        ] + [(step, "", "A", "SYSPRINT", " OUTPUT OF STEP %s\r\n" % step) for step in steps]

    def status(self, step):
        elapsed = time.monotonic() - self.submitted
        if elapsed >= 2 * step:
            return "OUTPUT"
        return "ACTIVE" if elapsed >= step else "INPUT"

    def line(self, level, step):
        status = self.status(step)
        spool = " %d spool files" % len(self.files) if status == "OUTPUT" else ""
        if level == 1:
            return "%-8s %-8s  %-6s  %s" % (self.name, self.id, status, spool.title().strip())
        end = (" (%s)" % self.end if self.end == "JCL error" else " " + self.end) \
            if status == "OUTPUT" else ""
        return "%-8s %-8s %-8s %-6s %-8s%s%s" % (self.name, self.id, self.owner, status,
                                                self.job_class, end, spool)

    def spool_lines(self):
        rows = ["         ID  STEPNAME PROCSTEP C DDNAME   BYTE-COUNT"]
        for number, (step, proc, cls, dd, text) in enumerate(self.files, 1):
            rows.append("         %03d %-8s %-8s %s %-8s %10d" % (number, step, proc, cls, dd,
                                                                 len(text)))
        return rows


def with_jes(handler, level, step, short_ids, log_command):
    """The handler with the JES interface of this level (1 or 2)."""

    class JesHandler(handler):
        jes = False
        filters = None

        def user_id(self):
            return (self.username or "").upper()

        def jes_filters(self):
            if self.filters is None:
                self.filters = {"JESJOBNAME": self.user_id() + "*", "JESOWNER": self.user_id(),
                                "JESSTATUS": "ALL"}
            return self.filters

        def pre_process_command(self, line, cmd, arg):
            if not self.authenticated:
                return super().pre_process_command(line, cmd, arg)
            if cmd == "SITE" and arg.upper().startswith(("FILETYPE=", "JES")):
                log_command(cmd, arg)
                return self.jes_site(arg.upper())
            if cmd == "STAT" and not arg:
                log_command(cmd, arg)
                return self.respond("211-Quillet test server status\r\n211-FileType %s\r\n"
                                    "211-JESINTERFACELEVEL is %d\r\n211 *** end of status ***"
                                    % ("JES" if self.jes else "SEQ", level))
            if self.jes and cmd in ("STOR", "LIST", "NLST", "RETR", "DELE"):
                log_command(cmd, arg)
                return getattr(self, "jes_" + cmd)(arg)
            return super().pre_process_command(line, cmd, arg)

        def jes_site(self, arg):
            for word in arg.split():
                key, _, value = word.partition("=")
                if key == "FILETYPE" and value in ("JES", "SEQ"):
                    self.jes = value == "JES"
                elif key in ("JESJOBNAME", "JESOWNER", "JESSTATUS") and level >= 2:
                    self.jes_filters()[key] = value
                else:
                    return self.respond("500 Unknown SITE parameter: %s" % word)
            self.respond("200 SITE command was accepted")

        def visible(self, job):
            if level == 1:
                return job.name.startswith(self.user_id()) and len(job.name) == \
                    len(self.user_id()) + 1
            f = self.jes_filters()
            return (fnmatch.fnmatchcase(job.name, f["JESJOBNAME"])
                    and fnmatch.fnmatchcase(job.owner, f["JESOWNER"])
                    and f["JESSTATUS"] in ("ALL", job.status(step)))

        def job_named(self, job_id):
            job = JOBS.get(job_id)
            return job if job and (level >= 2 or self.visible(job)) else None

        def jes_STOR(self, arg):
            number = NEXT[0]
            NEXT[0] += 1
            self.jes_submitted = (number, self.user_id())
            self.transfer_reply = ("250-It is known to JES as %s\r\n250 Transfer completed "
                                   "successfully." % (("J%07d" if short_ids else "JOB%05d")
                                                      % number))
            return handler.ftp_STOR(self, self.jes_scratch())

        def jes_scratch(self):
            import os
            import tempfile
            return os.path.join(tempfile.gettempdir(), "quillet-jes-%d" % os.getpid())

        def on_file_received(self, file):
            submitted = getattr(self, "jes_submitted", None)
            if not submitted:
                return super().on_file_received(file)
            self.jes_submitted = None
            with open(file, "rb") as f:
                job = Job(submitted[0], short_ids, submitted[1], f.read())
            JOBS[job.id] = job

        def jes_LIST(self, arg):
            arg = arg.strip().upper()
            if arg and level >= 2:
                job = self.job_named(arg)
                if not job:
                    return self.respond("550 No jobs found for JESJOBNAME=%s"
                                        % self.jes_filters()["JESJOBNAME"])
                rows = ["JOBNAME  JOBID    OWNER    STATUS CLASS", job.line(2, step)]
                if job.status(step) == "OUTPUT":
                    rows += ["--------"] + job.spool_lines() + ["%d spool files" % len(job.files)]
                return self.push_listing(rows)
            jobs = [j for j in JOBS.values() if self.visible(j)]
            if not jobs:
                f = self.jes_filters() if level >= 2 else {"JESJOBNAME": self.user_id() + "?"}
                return self.respond("550 No jobs found for JESJOBNAME=%s" % f["JESJOBNAME"])
            heading = ["JOBNAME  JOBID    OWNER    STATUS CLASS"] if level >= 2 else []
            self.push_listing(heading + [j.line(level, step) for j in jobs])

        jes_NLST = jes_LIST

        def push_listing(self, rows):
            self.push_dtp_data(("\r\n".join(rows) + "\r\n").encode("latin-1"), cmd="LIST")

        def jes_RETR(self, arg):
            job_id, _, which = arg.strip().upper().partition(".")
            job = self.job_named(job_id)
            if not job:
                return self.respond("550 Jobid %s not found" % job_id)
            if job.status(step) != "OUTPUT":
                return self.respond("550 Job %s is not in OUTPUT status" % job_id)
            if which == "X":
                files = job.files
            elif which.isdigit() and 1 <= int(which) <= len(job.files):
                files = [job.files[int(which) - 1]]
            else:
                return self.respond("550 Spool file %s of %s not found" % (which, job_id))
            text = "".join(f[4] for f in files)
            self.push_dtp_data(text.encode("latin-1"), cmd="RETR")

        def jes_DELE(self, arg):
            job_id = arg.strip().upper()
            if not self.job_named(job_id):
                return self.respond("550 Cancel failed. Job %s not found." % job_id)
            del JOBS[job_id]
            self.respond("250 Cancel successful")

    return JesHandler
