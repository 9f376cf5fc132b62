#pragma once
// Position in the tree: local position, scale and rotation about z (degrees,
// counter-clockwise), parent and ordered children.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Changed();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;  // world angle about z
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    Matrix4x4 localMatrix() const { return Matrix4x4::TRS(localPosition_, localRotation_, localScale_); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

    Transform* parent() const { return parent_; }
    // Moves this object under p (null: to the scene root), keeping its world
    // position, rotation and scale when worldPositionStays.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    // "A/B/C" relative to this transform.
    Transform* Find(std::string_view path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Grows on every change of this transform's local values; renderers and
    // layouts can compare it to skip work.
    uint64_t revision() const { return revision_; }

protected:
    virtual void OnChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    void Changed() {
        ++revision_;
        OnChanged();
    }
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t revision_ = 0;
};

}  // namespace engine
