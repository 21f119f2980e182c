#pragma once
// One object of a program's accessibility tree, as a screen reader sees it through AT-SPI:
// the desktop tests read the programs back through it, and the soak test asks the program
// through it whether its window thread still answers.

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RunTool.h"

class Accessible {
public:
    explicit Accessible(AtspiAccessible* object = nullptr) : m_object(object) {}
    Accessible(const Accessible& other)
        : m_object(other.m_object != nullptr
                       ? static_cast<AtspiAccessible*>(g_object_ref(other.m_object))
                       : nullptr) {}
    Accessible& operator=(Accessible other) {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Accessible() {
        if (m_object != nullptr) {
            g_object_unref(m_object);
        }
    }
    explicit operator bool() const { return m_object != nullptr; }

    // No answer of an application's kept: every question goes to it (applications only).
    void askAfresh() const { atspi_accessible_set_cache_mask(m_object, ATSPI_CACHE_NONE); }

    std::string name() const { return owned(atspi_accessible_get_name(m_object, nullptr)); }
    AtspiRole role() const { return atspi_accessible_get_role(m_object, nullptr); }

    std::vector<Accessible> children() const {
        std::vector<Accessible> children;
        const int count = atspi_accessible_get_child_count(m_object, nullptr);
        for (int i = 0; i < count; ++i) {
            Accessible child(atspi_accessible_get_child_at_index(m_object, i, nullptr));
            if (child) {
                children.push_back(child);
            }
        }
        return children;
    }

    // A question the program's own event loop answers: how many windows it has. The
    // toolkit's accessibility bridge answers on the window thread, so a reply shows that
    // thread free. Nothing when no reply came.
    std::optional<int> countWindows() const {
        atspi_accessible_clear_cache(m_object);
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(m_object, &error);
        if (error != nullptr) {
            g_error_free(error);
            return std::nullopt;
        }
        return count;
    }

    // On the screen now: a hidden window stays in the tree, without this state.
    bool showing() const { return hasState(ATSPI_STATE_SHOWING); }
    // Where typed keys go now.
    bool focused() const { return hasState(ATSPI_STATE_FOCUSED); }

    // The whole text of a text box or field.
    std::string text() const {
        AtspiText* text = atspi_accessible_get_text_iface(m_object);
        if (text == nullptr) {
            return {};
        }
        std::string result = owned(atspi_text_get_text(text, 0, -1, nullptr));
        g_object_unref(text);
        return result;
    }

    bool setText(const std::string& contents) const {
        AtspiEditableText* text = atspi_accessible_get_editable_text_iface(m_object);
        if (text == nullptr) {
            return false;
        }
        const bool set =
            atspi_editable_text_set_text_contents(text, contents.c_str(), nullptr) != 0;
        g_object_unref(text);
        return set;
    }

    // The control's first action, a press for a button, as a screen reader's user presses.
    bool press() const {
        AtspiAction* action = atspi_accessible_get_action_iface(m_object);
        if (action == nullptr) {
            return false;
        }
        const bool done = atspi_action_do_action(action, 0, nullptr) != 0;
        g_object_unref(action);
        return done;
    }

    // A mouse click in the middle of the object, as the user clicks it.
    void click() const {
        AtspiComponent* component = atspi_accessible_get_component_iface(m_object);
        ASSERT_NE(component, nullptr) << name();
        AtspiRect* extents =
            atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        ASSERT_NE(extents, nullptr) << name();
        const QString x = QString::number(extents->x + extents->width / 2);
        const QString y = QString::number(extents->y + extents->height / 2);
        g_free(extents);
        g_object_unref(component);
        // No --sync: it waits for a move that never comes when the pointer is already there.
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), x, y, QStringLiteral("sleep"), QStringLiteral("0.1"),
                 QStringLiteral("click"), QStringLiteral("1")});
    }

    // The first object at or below this one that matches, or an empty one.
    Accessible find(const std::function<bool(const Accessible&)>& matches) const {
        if (matches(*this)) {
            return *this;
        }
        for (const Accessible& child : children()) {
            if (Accessible found = child.find(matches)) {
                return found;
            }
        }
        return Accessible();
    }

    Accessible find(AtspiRole role, const std::string& name) const {
        return find([&](const Accessible& a) { return a.role() == role && a.name() == name; });
    }

    // A window or box on the screen with that title.
    Accessible findShowing(const std::string& title) const {
        return find([&](const Accessible& a) { return a.name() == title && a.showing(); });
    }

    // A button by its caption, with or without the toolkit's mnemonic marker.
    Accessible button(const std::vector<std::string>& captions) const {
        return find([&](const Accessible& a) {
            if (a.role() != ATSPI_ROLE_PUSH_BUTTON) {
                return false;
            }
            std::string name = a.name();
            std::erase(name, '&');
            return std::find(captions.begin(), captions.end(), name) != captions.end();
        });
    }

private:
    bool hasState(AtspiStateType state) const {
        AtspiStateSet* states = atspi_accessible_get_state_set(m_object);
        const bool has = atspi_state_set_contains(states, state) != 0;
        g_object_unref(states);
        return has;
    }

    static std::string owned(gchar* text) {
        std::string result = text != nullptr ? text : "";
        g_free(text);
        return result;
    }

    AtspiAccessible* m_object;
};

// The running application of that name on the accessibility bus, asked afresh on every
// question (no cached names or children), or an empty object.
inline Accessible applicationNamed(const std::string& name) {
    const Accessible desktop(atspi_get_desktop(0));
    for (const Accessible& application : desktop.children()) {
        if (application.name() == name) {
            application.askAfresh();
            return application;
        }
    }
    return Accessible();
}
