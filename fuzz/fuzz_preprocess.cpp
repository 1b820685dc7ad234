// Runs the preprocessor passes on random RTF with tags: they must never crash,
// and the one-sweep replacement must give the same bytes and log as replacing
// tag by tag.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/project.h"
#include "preprocess/checksettings.h"
#include "preprocess/outputlog.h"
#include "preprocess/tagtext.h"
#include "preprocess/topicwriter.h"

namespace {

// Runs one preprocessing pass over the topic into a fresh anchor table, then resolves what the
// pass left unresolved against that table alone, so the log also holds whatever resolution
// reports. The returned bytes are the pass's output only. The two calls below differ only in
// `literal`, which the pass context carries.
std::string Run(qm::TProject& project, const qm::TTopicNode& topic, const qm::TCheckSettings& checks, bool literal,
                qm::TOutputLog& log) {
    qm::TPassContext ctx{project, topic, log, checks, literal};
    qm::TAnchorTable anchors;
    qm::TUnresolvedAnchorTable unresolved;
    std::string out = qm::PreprocessTopic(ctx, anchors, unresolved);
    // ResolveAnchors takes a list of tables; this pass's table is its only entry.
    std::vector<qm::TAnchorTable> tables(1);
    tables[0] = anchors;
    qm::ResolveAnchors(tables, unresolved, log, checks);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Built once for the whole run and never freed: three topics with context ids 5, 10 and 15,
    // the third a popup, and two windows, so tags can name topics and windows that exist. Each
    // input overwrites the first topic's text.
    static qm::TProject* project = [] {
        auto* p = new qm::TProject();
        const char* names[] = {"Intro", "Details", "Def"};
        for (int i = 0; i < 3; ++i) {
            qm::TTopicNode& t = p->Topics.AddNew();
            t.SetName(names[i]);
            t.ContextId = 5 * (i + 1);
            t.Kind = i == 2 ? qm::TopicKind::Popup : qm::TopicKind::Topic;
        }
        p->Windows.Add().SetName("main");
        p->Windows.Add().SetName("proc4");
        return p;
    }();
    qm::TCheckSettings checks;
    // The first byte picks the check settings: check n takes its error flag from bit n % 8 and its
    // error type from bit (n + 3) % 8, so check 9 reads bits 1 and 4.
    for (int n = 1; n <= 9; ++n) {
        checks.SetError(n, (data[0] >> (n % 8)) & 1);
        checks.SetErrorType(n, (data[0] >> ((n + 3) % 8)) & 1);
    }
    checks.SetError(qm::Check::ImageNotFound, false);  // no file system look-ups
    qm::TTopicNode& topic = project->Topics.GetNode(0);
    // The early return keeps size at least 1, so size - 1 cannot wrap.
    topic.Text.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    qm::TOutputLog fastLog, literalLog;
    const std::string fast = Run(*project, topic, checks, false, fastLog);
    const std::string literal = Run(*project, topic, checks, true, literalLog);
    // Both ways must agree byte for byte and in log length, then entry by entry on text, code,
    // occurrence, kind, topic and topic name.
    if (fast != literal || fastLog.Count() != literalLog.Count()) std::abort();
    for (int i = 0; i < fastLog.Count(); ++i)
        if (fastLog.Entry(i).Text != literalLog.Entry(i).Text || fastLog.Entry(i).Code != literalLog.Entry(i).Code ||
            fastLog.Entry(i).Occurrence != literalLog.Entry(i).Occurrence ||
            fastLog.Entry(i).Kind != literalLog.Entry(i).Kind || fastLog.Entry(i).Topic != literalLog.Entry(i).Topic ||
            fastLog.Entry(i).TopicName != literalLog.Entry(i).TopicName)
            std::abort();
    (void)fastLog.ShowLog(1);

    // These helpers run only so that a crash in them shows; their results are dropped.
    std::string tag;
    (void)qm::FindTag(topic.Text, "LINK", 1, tag);
    (void)qm::StripRtf(topic.Text);
    (void)qm::EscapeRtf(topic.Text);
    return 0;
}
