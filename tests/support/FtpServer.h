#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

class QProcess;

// A real FTP server of the test's own (tests/support/ftp_server.py under Debian's python3) on
// 127.0.0.1 and a free port, with one user whose home folder is root(). It logs every command
// it receives, once masked and decoded and once raw; the server stops when the object goes.
class FtpServer {
public:
    struct Options {
        std::string user = "joe";
        std::string password = "secret";
        // "GREETING" holds the greeting back; a verb such as "RETR" gets no answer.
        std::string stall;
        // A misbehaviour of ftp_server.py's FAULTS: "stor-refused", "stor-fails-after-data",
        // "stor-alters-byte", "stor-cuts-lines-at-80", "retr-alters-byte",
        // "retr-drops-after-bytes", "retr-stalls-after-125", "never-connects-back",
        // "port-refused", "stor-truncates", "stor-fails-and-deletes", "odd-replies",
        // "list-refused", "prot-refused".
        std::string fault;
        // A verb such as "RETR" answered 421, the control connection then closed.
        std::string close;
        // The N of the faults that act after N bytes.
        int faultBytes = 100;
        // Names a record format in RETR's preliminary reply, as z/OS does: "VARrecfm 255"
        // gives "125 Sending data set <name> VARrecfm 255".
        std::string retrRecfm {};
        // Active data connections: "refused" (EPRT and PORT answered 500) or "never-connects"
        // (accepted, never made).
        std::string active;
        // Explicit TLS, required, with a certificate for this subjectAltName ("IP:127.0.0.1",
        // "DNS:name") issued by a CA of the server's own (caFile()).
        std::string tlsSubjectAltName;
        // MLSD and MLST left out: FEAT does not name them and they are answered 500.
        bool noMlsd = false;
        // LIST sends the bytes of the folder's ".host-list" file where it has one (a z/OS data
        // set or member list, say) in place of the server's own lines.
        bool hostList = false;
        // Bytes a second of file data, both ways; 0: as fast as it goes.
        int throttle = 0;
        // The JES interface of a z/OS host at this level (1 or 2; 0: none): jobs are submitted,
        // listed, fetched and purged under SITE FILETYPE=JES (tests/support/jes_host.py).
        int jesLevel = 0;
        // How long a job stays INPUT and then ACTIVE before it is OUTPUT.
        double jesStepSeconds = 0;
        // Job ids such as J0000101 in place of JOB00101.
        bool jesShortIds = false;
    };

    FtpServer();
    explicit FtpServer(const Options& options);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // False (with the reason in error()) when the server did not come up in time.
    bool started() const { return m_port != 0; }
    const std::string& error() const { return m_error; }

    int port() const { return m_port; }
    const std::string& root() const { return m_root; }
    std::string machine() const { return "127.0.0.1:" + std::to_string(m_port); }
    const std::string& user() const { return m_options.user; }
    const std::string& password() const { return m_options.password; }

    // The CA certificate that issued the TLS server's certificate.
    const std::string& caFile() const { return m_caFile; }

    // A path in the user's home folder.
    std::string file(const std::string& name) const { return m_root + "/" + name; }

    // Every command received so far, in order: verb and argument, the password as "****".
    std::vector<std::string> commands() const;
    // The commands received with this verb, the argument only ("TYPE" gives "I", "A", ...).
    std::vector<std::string> arguments(const std::string& verb) const;
    // Every command line as its bytes came off the wire (without CR LF): nothing masked or
    // decoded, so a test sees exactly what a client sent, the password included.
    std::vector<std::string> rawCommands() const;

private:
    void Start();

    Options m_options;
    TempDir m_dir;
    std::string m_root;
    std::string m_log;
    std::string m_rawLog;
    std::string m_caFile;
    std::string m_passwordFile;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    std::string m_error;
};
