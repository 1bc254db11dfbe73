#include "app/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <map>
#include <utility>

namespace vorlen {

namespace {

// Qt's own options that take a value (QGuiApplication, QApplication and the
// X11 platform), and those that take none.
const char* const kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "geometry",
    "name",
    "title",
    "style",
    "stylesheet",
    "session",
    "qmljsdebugger",
    "icon",
    "fontengine",
    "dialogs",
};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                "dograb",  "sync",        "testability"};

QCommandLineOption Hidden(QCommandLineOption option) {
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  // -platform is one option, not the letters p, l, a, ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption display(QStringLiteral("display"), {}, QStringLiteral("name"));
  const QCommandLineOption check(QStringLiteral("check"), {}, QStringLiteral("file"));
  const QCommandLineOption replay(QStringLiteral("replay"), {}, QStringLiteral("file"));
  const QCommandLineOption recordings(QStringLiteral("recordings"));
  parser.addOptions({help, version, display, check, replay, recordings});
  for (const char* name : kQtOptionsWithValue)
    parser.addOption(
        Hidden(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value"))));
  for (const char* name : kQtFlags)
    parser.addOption(Hidden(QCommandLineOption(QString::fromLatin1(name))));

  QStringList list;
  for (const std::string& a : arguments) list << QString::fromLocal8Bit(a.c_str());
  CommandLine line;
  if (!parser.parse(list)) {
    // Qt's "Unknown option 'x'." in the words of a one-line complaint.
    QString why = parser.errorText();
    if (!why.isEmpty()) why[0] = why[0].toLower();
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    line.error = why.toStdString();
    return line;
  }
  if (!parser.positionalArguments().isEmpty()) {
    line.error = "unknown argument '" + parser.positionalArguments().first().toStdString() + "'";
    return line;
  }
  line.help = parser.isSet(help);
  line.version = parser.isSet(version);
  line.recordings = parser.isSet(recordings);
  // The last one given counts, as with Qt's own options.
  const auto last = [&parser](const QCommandLineOption& option) -> std::optional<std::string> {
    if (!parser.isSet(option)) return std::nullopt;
    return parser.values(option).last().toLocal8Bit().toStdString();
  };
  line.display = last(display);
  line.check = last(check);
  line.replay = last(replay);
  // "--check=" names no file, as "--check" alone does.
  for (const auto& [option, value] :
       {std::pair{"display", &line.display}, std::pair{"check", &line.check},
        std::pair{"replay", &line.replay}}) {
    if (*value && (*value)->empty()) {
      line.error = std::string("missing value after '--") + option + "'";
      return line;
    }
  }

  // Qt's options as they were given, each with its value, in their order.
  line.qtArguments.push_back(arguments.empty() ? "vorlen" : arguments.front());
  std::map<QString, qsizetype> taken;  // values of an option handed on so far
  for (const QString& name : parser.optionNames()) {
    if (name == QLatin1String("display") || name == QLatin1String("check") ||
        name == QLatin1String("replay") || name == QLatin1String("help") ||
        name == QLatin1String("h") || name == QLatin1String("version") ||
        name == QLatin1String("recordings"))
      continue;
    line.qtArguments.push_back("-" + name.toStdString());
    bool withValue = false;
    for (const char* option : kQtOptionsWithValue)
      withValue = withValue || name == QLatin1String(option);
    if (withValue)
      line.qtArguments.push_back(parser.values(name).at(taken[name]++).toLocal8Bit().toStdString());
  }
  return line;
}

}  // namespace vorlen
