/*
 * Searches a screen's table from the front and hands the node to the first entry with the wanted
 * name, so a repeated name further down is never reached.
 */
#include "UI/LayoutBinding.h"

#include "engine/Log.h"

bool bindLayoutMember(const LayoutBindingSite& site, const std::string& memberName,
                      engine::Node* node, std::initializer_list<LayoutMember> members) {
    for (const LayoutMember& member : members) {
        if (memberName != member.name()) {
            continue;
        }
        if (!member.assign(node)) {
            engine::log("%s function:%s line:%d", site.file, site.function, site.line);
        }
        return true;
    }
    return false;
}
