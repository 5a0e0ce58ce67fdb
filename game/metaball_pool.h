// metaball_pool.h -- up to eight falling clusters of three metaballs, each drawn through its field image.
#pragma once

#include <allegro.h>

namespace vexmoor {

class MetaballPool {
public:
    MetaballPool();
    ~MetaballPool();
    MetaballPool(const MetaballPool&) = delete;
    MetaballPool& operator=(const MetaballPool&) = delete;

    void update(fixed scroll);
    void draw(BITMAP* target);
    bool hit(int x, int y);
    int destroy_all();
};

extern MetaballPool* metaball_pool;

}  // namespace vexmoor
