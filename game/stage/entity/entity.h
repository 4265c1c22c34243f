// Placed stage objects: the entity base (a task under its loader that keeps
// the placement file's root and its own record, both inside the loader's
// buffer) and the static model.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CEntity : public ApTask {
public:
    // CreateEntry: an entity under the loader with its file's root and
    // entity record.
    CEntity(MlTask* loader, const uint8_t* root, const uint8_t* record)
        : ApTask(loader), m_root(root), m_record(record) {}
    // InitEmpty: an entity without root and record.
    explicit CEntity(MlTask* parent) : ApTask(parent) {}
    ~CEntity() override = default;

    // The data of the node named by index n of the record; null when n is
    // not below the record's number of node indices (or without a record).
    const uint8_t* GetNode(uint32_t n) const;
    // GetNode with a bound: the data only when its first `bytes` bytes lie
    // inside the payload of the file the entity's loader placed; else null.
    const uint8_t* GetNodeSized(uint32_t n, uint32_t bytes) const;

    const uint8_t* GetRoot() const { return m_root; }
    const uint8_t* GetRecord() const { return m_record; }
    // The record's class name ("" without a record).
    const char* GetClassName() const;

private:
    const uint8_t* m_root = nullptr;
    const uint8_t* m_record = nullptr;
};

// A static model: node 0 of its record; takes no part in the gimmick manager.
class CStaticModel : public CEntity {
public:
    CStaticModel(MlTask* loader, const uint8_t* root, const uint8_t* record)
        : CEntity(loader, root, record), m_node(GetNode(0)) {}
    const uint8_t* GetModelNode() const { return m_node; }

private:
    const uint8_t* m_node;
};
