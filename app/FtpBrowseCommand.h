#pragma once

class WindowFactory;
class MainWindow;

// FTP Browse: "Quillet - Browse" logs in with the machine, user ID and password the remote file
// dialog would use for the active window (asking for them first when none are known); the file
// picked is received into a new window exactly as if its name had been typed, and the name
// joins the File Name history.
void OnFtpBrowse(MainWindow& frame, WindowFactory& docTemplate);
