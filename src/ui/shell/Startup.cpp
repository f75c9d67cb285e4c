/*
 * RunProgram sets the program up and runs it. It installs an application-wide tooltip filter and
 * records the command-line arguments, without the program path, in StartParameters. It then
 * creates the main window and the permanent forms in a fixed order, and registers each dialog's
 * installer. The start-up is queued to run once the event loop is going. After the loop ends, the
 * player, the spell checker and the internet connection are released before the main window is
 * deleted.
 */
#include "ui/shell/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

#include "commands/SpellCheck.h"
#include "commands/StartUp.h"
#include "music/MyPlayer.h"
#include "publish/SessionPage.h"
#include "platform/CodePage.h"
#include "shell/Commands.h"
#include "shell/ShellState.h"
#include "ui/music/FiltForm.h"
#include "ui/music/MidiForm.h"
#include "ui/music/Mp3Device.h"
#include "ui/music/PlayerBarForm.h"
#include "ui/platform/QtDesktop.h"
#include "ui/platform/QtDialogs.h"
#include "ui/platform/SoundAndKeys.h"
#include "ui/publish/ArchForm.h"
#include "ui/publish/BrowForm.h"
#include "ui/publish/ConnectForm.h"
#include "ui/publish/ExtForm.h"
#include "ui/publish/FoldForm.h"
#include "ui/publish/OpenForm.h"
#include "ui/publish/SDetForm.h"
#include "ui/publish/ServForm.h"
#include "ui/publish/TelForm.h"
#include "ui/publish/UwForm.h"
#include "ui/shell/AssForm.h"
#include "ui/shell/FindForm.h"
#include "ui/shell/GotoForm.h"
#include "ui/shell/HelpViewer.h"
#include "ui/shell/LinkForm.h"
#include "ui/shell/MarkForm.h"
#include "ui/shell/PopForm.h"
#include "ui/shell/ProgBox.h"
#include "ui/shell/SetForm.h"
#include "ui/shell/SpecForm.h"
#include "ui/shell/SplashForm.h"
#include "ui/shell/ViewForm.h"
#include "ui/shell/WebForm.h"
#include "ui/shell/WhereForm.h"
#include "ui/sitebuild/LinkTextMetrics.h"
#include "ui/sitebuild/MenuForm.h"
#include "ui/sitebuild/SlideForm.h"
#include "ui/sitebuild/TabForm.h"
#include "ui/sitebuild/UpForm.h"
#include "ui/spell/SpellerDialog2.h"

namespace quorrel {

namespace {

// Tool tips stay up for 20 seconds.
class TToolTipPause : public QObject {
 public:
  using QObject::QObject;
  // Every object's events pass through this filter, since it is installed on the application.
  // Widgets without a tooltip are left to Qt by returning false.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    // The tip stays up for 20000 ms; returning true stops Qt from showing its own tip as well.
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), 20000);
    return true;
  }
};

}  // namespace

int RunProgram(QApplication& app) {
  ApplicationTitle = "Quorrel Editor";
  // The filter is parented to the application, so it lives exactly as long as the application
  // does.
  app.installEventFilter(new TToolTipPause(&app));
  QStringList arguments = app.arguments();
  // The first entry is the program's own path, so only the user's arguments reach StartParameters
  // and the splash.
  arguments.removeFirst();
  StartParameters.clear();
  for (const QString& argument : arguments) StartParameters.push_back(QStringToAnsi(argument));

  // The permanent forms, in this order.
  auto* webForm = new TWebForm;
  // The main window is registered before any other form is made, since the installers below reach
  // it through MainWindow().
  SetMainWindow(webForm);
  auto* splash = new TSplashForm(webForm);
  webForm->SetSplash(splash);
  splash->ShowSplash(arguments);
  CreateMenuForm(webForm);
  InstallQtDialogs();
  // openForm is kept so that the scan lambda below can reach its observer.
  TOpenForm* openForm = CreateOpenForm(webForm);
  CreateFindForm(webForm);
  CreateBrowForm(webForm);
  // "Sess Vars" scans through the open form, which shows the count and can cancel.
  SetSessionScan([openForm](const std::string& root, const std::string& extension,
                            const std::function<void(const std::string&)>& scanning) {
    // The lambda holds the form's pointer, so each scan reports through the open form's observer.
    return SessionScan(root, extension, openForm->ScanObserver(), scanning);
  });
  CreateProgBox(webForm);
  CreateServForm(webForm);

  InstallSoundAndKeys();
  InstallQtDesktop();
  InstallHelpViewer();
  InstallLinkTextMetrics();
  InstallConnectForm();
  InstallServerDetailsForm();
  InstallSetForm();
  InstallMarkForm();
  InstallGotoForm();
  InstallViewForm(webForm);
  InstallPlayerBar(webForm);
  InstallFiltForm();
  InstallMidiForms();
  RegisterMp3Device();
  InstallSpellerDialog();
  InstallLinkForm();
  InstallAssForm();
  InstallSpecForm();
  InstallWhereForm();
  InstallPopForm();
  InstallUpForm();
  InstallSlideForm();
  InstallArchForm();
  InstallUwForm();
  InstallFoldForm();
  InstallTelForm();
  InstallExtForm();
  InstallTabForm();

  // The start-up runs as the main window is first activated, inside the message loop.
  QTimer::singleShot(0, webForm, [webForm] {
    RunGuarded(FormActivate);
    // A start-up that failed half-way still leaves a window to work in.
    if (!ProgramEnding && !webForm->isVisible()) webForm->show();
    // The documents opened show as soon as the start-up is done.
    if (!ProgramEnding) webForm->IdleSoon();
  });
  // exec returns once quit is called, for example from Terminate's queued quit.
  int result = app.exec();
  FreePlayer();
  FreeSpellChecker();
  CloseInternet();
  // The main window is unregistered before it is deleted, so nothing reaches it through
  // MainWindow() while it is being destroyed.
  SetMainWindow(nullptr);
  delete webForm;
  return result;
}

}  // namespace quorrel
