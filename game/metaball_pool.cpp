// metaball_pool.cpp -- stand-in until the metaball clusters land: an always empty pool.
#include "game/metaball_pool.h"

#include "game/game.h"

namespace vexmoor {

MetaballPool* metaball_pool = nullptr;

MetaballPool::MetaballPool() = default;
MetaballPool::~MetaballPool() = default;
void MetaballPool::update(fixed) {}
void MetaballPool::draw(BITMAP*) {}
bool MetaballPool::hit(int, int) { return false; }
int MetaballPool::destroy_all() { return 0; }

int metaball_hit(int x, int y) { return metaball_pool->hit(x, y) ? -1 : 0; }
int metaball_destroy_all() { return metaball_pool->destroy_all(); }

}  // namespace vexmoor
