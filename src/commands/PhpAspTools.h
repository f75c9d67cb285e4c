#pragma once
// The PHP/ASP menu: the PHP settings file and error log, the newest web-server log,
// re-indenting PHP as it is validated, and the braces of a script shown in colour.
// Paths are Windows-1252 bytes.
#include <string>

namespace quorrel {

// Where the local web server keeps its pages and its logs, unless the settings say.
inline constexpr char DefaultLocalServerRoot[] = "/var/www/html/";
inline constexpr char DefaultServerLogFolder[] = "/var/log/apache2/";
// The web server's log folder: [System] "Logs" of MainIni, else the default.
std::string ServerLogFolder();

// The file matching a mask ("/folder/*.log") with the latest file time; "" when
// none matches.
std::string NewestFileByMask(const std::string& mask);
// The newest "*.log" of the newest sub-folder of a folder, else of the folder
// itself; "" when there is none.
std::string NewestServerLog(const std::string& folder);

void EditPhpIniClick();
void PhpErrorLogClick();
// PHPInfo: the local server's PHP configuration page, fetched from a script written
// for the moment into the server's folder, opened as a saved copy.
void PhpInfoClick();
void IisLogClick();
void ShowCurliesClick();
// ASP to PHP: the current Classic ASP page converted; the PHP (the page's name
// with ".php") and the log of the conversion are opened from the work folder.
void AspToPhpClick();

// Gives the PHP/ASP menu's items their commands.
void InstallPhpAspCommands();

}  // namespace quorrel
