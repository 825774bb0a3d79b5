#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;

// A template is a function that builds an object tree under a parent and returns its
// root: the authored equivalent of a prefab. Templates are written in code (src/scene/),
// never cloned from live objects. Build them with Scene::Instantiate, which brackets the
// build so that the new components' hooks run once the whole tree exists.
class Template {
 public:
  using BuildFn = std::function<GameObject*(Scene& scene, GameObject* parent)>;

  Template() = default;
  Template(std::string name, BuildFn build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& Name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }

 private:
  friend class Scene;
  std::string name_;
  BuildFn build_;
};

}  // namespace engine
