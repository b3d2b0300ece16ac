// A program for the launcher's tests: writes its arguments, one per line (UTF-8, a line feed
// after each), into the file named by MRL_ARGS_FILE, complete or not at all.

#include <QByteArray>
#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QSaveFile file(qEnvironmentVariable("MRL_ARGS_FILE"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        file.write(argument.toUtf8() + '\n');
    return file.commit() ? 0 : 1;
}
