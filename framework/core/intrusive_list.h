// A doubly-linked list threaded through its items: each item holds its own
// next and previous pointers (named by member pointers), the owner holds the
// head. New items go to the front.
#pragma once

template <class Item>
struct PlIntrusiveLinks {
    Item* Item::*next;
    Item* Item::*previous;
};

template <class Item>
void PlIntrusivePushFront(Item*& head, Item* item, PlIntrusiveLinks<Item> links) {
    item->*links.previous = nullptr;
    item->*links.next = head;
    if (head != nullptr) head->*links.previous = item;
    head = item;
}

// Unlinks the item and clears its links; an item not in the list (no
// previous, not the head) leaves the head alone.
template <class Item>
void PlIntrusiveRemove(Item*& head, Item* item, PlIntrusiveLinks<Item> links) {
    Item* const next = item->*links.next;
    Item* const previous = item->*links.previous;
    if (previous != nullptr) {
        previous->*links.next = next;
    } else if (head == item) {
        head = next;
    }
    if (next != nullptr) next->*links.previous = previous;
    item->*links.next = nullptr;
    item->*links.previous = nullptr;
}

// Empties the list: clears every item's links, then calls detach(item).
template <class Item, class Detach>
void PlIntrusiveClear(Item*& head, PlIntrusiveLinks<Item> links, Detach detach) {
    Item* item = head;
    while (item != nullptr) {
        Item* const next = item->*links.next;
        item->*links.next = nullptr;
        item->*links.previous = nullptr;
        detach(item);
        item = next;
    }
    head = nullptr;
}
