#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tervan {

// One page of the manual: its id (the name links use), its title and its
// text in Markdown.
struct THelpTopic {
    QString Id;
    QString Title;
    QString Markdown;
};

// The help file "zethelp.hlp": the whole manual in one text file of our own
// format, so the program directory needs no viewer or library of anyone
// else's. Lines starting with "@" are directives, everything else belongs to
// the current topic (a text line that starts with "@" is written "@@"):
//   TERVAN HELP 1                 first line, the signature
//   @context NUMBER TOPIC-ID      the topic a Help button's context opens
//   @topic TOPIC-ID TITLE         starts a topic; the first one is the contents
//   @image NAME                   a picture, base64 lines up to the next directive
class THelpFile {
public:
    static constexpr const char* Signature = "TERVAN HELP 1";

    // Parses the file's bytes; none when the signature is missing, a directive
    // is malformed, or a context names a topic the file does not hold.
    static std::optional<THelpFile> Parse(const QByteArray& bytes, QString* error = nullptr);
    QByteArray Serialize() const;

    const std::vector<THelpTopic>& Topics() const { return topics_; }
    const THelpTopic* Find(const QString& id) const;
    // The topic a context number opens; the contents (the first topic) for a
    // number without one.
    const THelpTopic& TopicForContext(int context) const;
    const std::map<int, QString>& Contexts() const { return contexts_; }
    const std::map<QString, QByteArray>& Images() const { return images_; }

    void AddTopic(THelpTopic topic) { topics_.push_back(std::move(topic)); }
    void AddContext(int context, const QString& topicId) { contexts_[context] = topicId; }
    void AddImage(const QString& name, QByteArray data) { images_[name] = std::move(data); }

private:
    std::vector<THelpTopic> topics_;
    std::map<int, QString> contexts_;
    std::map<QString, QByteArray> images_;
};

} // namespace tervan
