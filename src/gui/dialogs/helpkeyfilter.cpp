/*
 * An application-wide filter turns an unmodified F1 press on any widget into a help request. The
 * topic comes from the nearest help-topic property found up the parent chain, so Shift+F1 and
 * other combinations pass through untouched.
 */
#include "gui/dialogs/helpkeyfilter.h"

#include "core/install/helptopics.h"
#include "gui/dialogs/dialoghost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace varnelo {

HelpKeyFilter::HelpKeyFilter(DialogHost& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs)
{
    qApp->installEventFilter(this);
}

int HelpKeyFilter::topicOf(const QObject* widget)
{
    // A widget without the property of its own gets its dialog's topic; when none is found
    // anywhere up the chain, it gets the contents.
    for (const QObject* o = widget; o; o = o->parent()) {
        const QVariant topic = o->property(DialogHost::kHelpTopicProperty);
        if (topic.isValid())
            return topic.toInt();
    }
    return help::kContents;
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    dialogs_.showHelpTopic(topicOf(watched));
    return true;
}

}  // namespace varnelo
