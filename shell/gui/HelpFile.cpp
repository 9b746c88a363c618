/*
 * Turns the manual's text form into topics, contexts and pictures, and back. Parse makes one pass
 * over the lines, sending text to the open picture or else to the latest topic, and checks the
 * contexts once all topics are known. Serialize writes contexts, then topics, then pictures.
 * Lookups by id go through Find, a linear search.
 */
#include "shell/gui/HelpFile.h"

#include <QList>

namespace tervan {

namespace {

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// A space fails here, so "@context 5 a b" is rejected: its id is taken as "a b".
bool IsTopicId(const QString& id) {
    if (id.isEmpty())
        return false;
    for (QChar c : id) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

std::optional<THelpFile> THelpFile::Parse(const QByteArray& bytes, QString* error) {
    THelpFile file;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != Signature) {
        Fail(error, QStringLiteral("This is not a Tervan help file."));
        return std::nullopt;
    }
    THelpTopic* topic = nullptr;
    QString image;
    QByteArray imageData;
    // Stores the picture collected so far, if one is open. It has to run at each directive and
    // once after the loop, or the last picture in the file would be lost.
    auto endImage = [&] {
        if (!image.isEmpty())
            file.images_[image] = QByteArray::fromBase64(imageData);
        image.clear();
        imageData.clear();
    };
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (line.endsWith('\r'))
            line.chop(1);
        const bool directive = line.startsWith('@') && !line.startsWith("@@");
        if (!directive) {
            if (!image.isEmpty()) {
                imageData += line.trimmed();
            } else if (topic) {
                // "@@x" stands for the text line "@x", so one "@" goes. Lines before the first
                // topic belong to nothing and are dropped.
                if (line.startsWith("@@"))
                    line.remove(0, 1);
                topic->Markdown += QString::fromUtf8(line) + u'\n';
            }
            continue;
        }
        endImage();
        const QString text = QString::fromUtf8(line);
        const QString word = text.section(u' ', 0, 0);
        const QString rest = text.section(u' ', 1).trimmed();
        const QString where = QStringLiteral(" (line %1)").arg(n + 1);
        if (word == u"@topic") {
            const QString id = rest.section(u' ', 0, 0);
            if (!IsTopicId(id) || file.Find(id)) {
                Fail(error, QStringLiteral("A topic has no name or a repeated one") + where);
                return std::nullopt;
            }
            file.topics_.push_back({id, rest.section(u' ', 1).trimmed(), QString()});
            // push_back may move the topics in memory, so the pointer is taken anew after each
            // one.
            topic = &file.topics_.back();
        } else if (word == u"@context") {
            bool ok = false;
            const int number = rest.section(u' ', 0, 0).toInt(&ok);
            const QString id = rest.section(u' ', 1).trimmed();
            if (!ok || !IsTopicId(id)) {
                Fail(error, QStringLiteral("A context line is malformed") + where);
                return std::nullopt;
            }
            // A repeated number replaces the earlier entry.
            file.contexts_[number] = id;
        } else if (word == u"@image" && !rest.isEmpty()) {
            image = rest;
        } else {
            Fail(error, QStringLiteral("Unknown directive ") + word + where);
            return std::nullopt;
        }
    }
    endImage();
    if (file.topics_.empty()) {
        Fail(error, QStringLiteral("The help file holds no topic."));
        return std::nullopt;
    }
    // This waits until the end because a context line may come before the topic it names, as it
    // does in Serialize's output.
    for (const auto& [number, id] : file.contexts_) {
        if (!file.Find(id)) {
            Fail(error, QStringLiteral("Context %1 names the missing topic ").arg(number) + id);
            return std::nullopt;
        }
    }
    return file;
}

QByteArray THelpFile::Serialize() const {
    QByteArray out = QByteArray(Signature) + '\n';
    for (const auto& [number, id] : contexts_)
        out += "@context " + QByteArray::number(number) + ' ' + id.toUtf8() + '\n';
    for (const THelpTopic& topic : topics_) {
        out += "@topic " + topic.Id.toUtf8() + ' ' + topic.Title.toUtf8() + '\n';
        const QList<QByteArray> lines = topic.Markdown.toUtf8().split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Markdown "a\nb\n" splits into "a", "b" and an empty piece; writing that piece would
            // add a blank line.
            if (i == lines.size() - 1 && lines[i].isEmpty())
                break; // the text's own last line end
            if (lines[i].startsWith('@'))
                out += '@';
            out += lines[i] + '\n';
        }
    }
    // Pictures can follow one another without an end mark, since base64 has no "@" that could look
    // like a directive.
    for (const auto& [name, data] : images_) {
        out += "@image " + name.toUtf8() + '\n';
        const QByteArray base64 = data.toBase64();
        // 100 bytes give 136 base64 characters, written as lines of 76 and 60.
        for (qsizetype i = 0; i < base64.size(); i += 76)
            out += base64.mid(i, 76) + '\n';
    }
    return out;
}

// The pointer leads into topics_, so adding a topic may invalidate it.
const THelpTopic* THelpFile::Find(const QString& id) const {
    for (const THelpTopic& topic : topics_) {
        if (topic.Id == id)
            return &topic;
    }
    return nullptr;
}

// At least one topic must exist, because the fallback takes the first. Parse ensures this; an
// object filled by hand or left empty may not meet it.
const THelpTopic& THelpFile::TopicForContext(int context) const {
    const auto it = contexts_.find(context);
    if (it != contexts_.end()) {
        if (const THelpTopic* topic = Find(it->second))
            return *topic;
    }
    return topics_.front();
}

} // namespace tervan
