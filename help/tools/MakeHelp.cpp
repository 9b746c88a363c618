// make-help: builds the help file zethelp.hlp from the manual's Markdown
// pages and the screenshots.
//
//   make-help OUTPUT IMAGE-DIR PAGE.md...
//
// Each page starts with a comment naming its contexts, if it has any:
//   <!-- contexts: 1001 1002 -->
// Its topic id is the file name without a leading "NN-" and the ".md"; its
// title is its first "# " heading. The first page is the contents. A link to
// a page that does not exist, or a picture that is not in IMAGE-DIR, fails
// the build, so the shipped manual has no dead links.

#include "shell/gui/HelpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <set>

using tervan::THelpFile;
using tervan::THelpTopic;

namespace {

QString TopicId(const QString& fileName) {
    QString id = QFileInfo(fileName).completeBaseName();
    static const QRegularExpression prefix(QStringLiteral("^\\d+-"));
    return id.remove(prefix);
}

int Fail(const QString& text) {
    std::fprintf(stderr, "make-help: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return Fail(QStringLiteral("usage: make-help OUTPUT IMAGE-DIR PAGE.md..."));
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QDir images(QString::fromLocal8Bit(argv[2]));
    THelpFile file;
    std::set<QString> ids;
    std::vector<std::pair<QString, QString>> links; // page, target
    std::set<QString> pictures;
    static const QRegularExpression contextLine(QStringLiteral("^<!--\\s*contexts:([\\d\\s]*)-->"));
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile page(path);
        if (!page.open(QIODevice::ReadOnly))
            return Fail(path + QStringLiteral(": ") + page.errorString());
        QString text = QString::fromUtf8(page.readAll());
        THelpTopic topic{TopicId(path), QString(), QString()};
        const QRegularExpressionMatch contexts = contextLine.match(text);
        if (contexts.hasMatch()) {
            for (const QString& n : contexts.captured(1).split(u' ', Qt::SkipEmptyParts))
                file.AddContext(n.toInt(), topic.Id);
            text.remove(0, text.indexOf(u'\n') + 1);
        }
        static const QRegularExpression heading(QStringLiteral("^# (.+)$"),
                                                QRegularExpression::MultilineOption);
        const QRegularExpressionMatch title = heading.match(text);
        if (!title.hasMatch())
            return Fail(path + QStringLiteral(": the page has no \"# \" title"));
        topic.Title = title.captured(1).trimmed();
        topic.Markdown = text;
        for (auto it = picture.globalMatch(text); it.hasNext();)
            pictures.insert(it.next().captured(1));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.contains(u':') && target.endsWith(QStringLiteral(".md")))
                links.emplace_back(path, TopicId(target.section(u'#', 0, 0)));
        }
        if (!ids.insert(topic.Id).second)
            return Fail(path + QStringLiteral(": a second page named ") + topic.Id);
        file.AddTopic(std::move(topic));
    }
    for (const auto& [page, target] : links) {
        if (!ids.count(target))
            return Fail(page + QStringLiteral(": the link to ") + target +
                        QStringLiteral(" has no page"));
    }
    for (const QString& name : pictures) {
        QFile image(images.filePath(QFileInfo(name).fileName()));
        if (!image.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("the picture ") + name + QStringLiteral(" is missing"));
        file.AddImage(QFileInfo(name).fileName(), image.readAll());
    }
    QString error;
    if (!THelpFile::Parse(file.Serialize(), &error))
        return Fail(QStringLiteral("the help file does not read back: ") + error);
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.Serialize()) < 0 || !out.commit())
        return Fail(output + QStringLiteral(": ") + out.errorString());
    return 0;
}
