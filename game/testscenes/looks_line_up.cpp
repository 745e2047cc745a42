/*
 * Builds a centred row of characters from a list of looks, once, when the behaviour starts. For
 * each entry it creates the body, copies the looks onto its Character, enters both in the shared
 * Main lists under a roster number, and only then calls setupNPC. Accessories and the stowed item
 * follow that call.
 */
#include "game/testscenes/looks_line_up.h"

#include "engine/data/fields.h"
#include "engine/scene/scene.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

void LooksLineUp::Student::fields(eng::FieldVisitor& v) {
  v("body", body);
  v("model", model);
  v("type", type);
  v("sex", sex);
  v("modelNo", modelNo);
  v("hairNo", hairNo);
  v("hairColor", hairColor);
  v("eyeColor", eyeColor);
  v("megane", megane);
  v("cosNo", cosNo);
  v("rev", rev);
  v("wear", wear);
  v("stow", stow);
}

void LooksLineUp::fields(eng::FieldVisitor& v) {
  v("students", students);
  v("spacing", spacing);
  v("firstNo", firstNo);
}

void LooksLineUp::onStart() {
  eng::Scene& scene = gameObject().scene();
  // Half the row's length, which centres it on this object: three students 0.9 apart stand at
  // -0.9, 0 and 0.9. The size test keeps the unsigned subtraction from wrapping on an empty list.
  const float half = 0.5f * spacing * static_cast<float>(students.size() > 0 ? students.size() - 1 : 0);
  for (std::size_t i = 0; i < students.size(); ++i) {
    const Student& s = students[i];
    const eng::Vector3 at = transform().position() + eng::Vector3{static_cast<float>(i) * spacing - half, 0, 0};
    eng::SceneObject* body = scene.instantiate(s.body, at, transform().rotation());
    // A skipped entry leaves its place and its roster number vacant, as both come from i.
    if (!body) continue;
    body->setName(withoutClone(body->name()));
    auto* c = body->getComponent<Character>();
    if (!c) continue;
    const int no = firstNo + static_cast<int>(i);
    if (!s.model.empty())
      if (eng::SceneObject* model = placeTemplate(scene, s.model, &body->transform())) c->mecanim = model;
    c->agent = nullptr;  // no walking here: the line-up has no navigation mesh
    c->no = no;
    c->type = s.type;
    c->sex = s.sex;
    c->model = s.modelNo;
    c->hairNo = s.hairNo;
    c->hairColor = s.hairColor;
    c->eyeColor = s.eyeColor;
    c->megane = s.megane;
    c->cosNo = s.cosNo;
    c->rev = s.rev;
    // The lists only grow, so existing entries survive; number 10 needs 11 slots. Since the number
    // is used as an index, firstNo must not be negative.
    const auto slots = static_cast<std::size_t>(no) + 1;
    if (Main::ch.size() < slots) Main::ch.resize(slots);
    if (Main::chcc.size() < slots) Main::chcc.resize(slots);
    Main::ch[static_cast<std::size_t>(no)] = body;
    Main::chcc[static_cast<std::size_t>(no)] = c;
    c->setupNPC(no, true);
    for (const std::string& path : s.wear)
      if (eng::SceneObject* worn = placeTemplate(scene, path, nullptr)) c->AcceEquip(worn);
    if (!s.stow.empty())
      if (eng::SceneObject* item = placeTemplate(scene, s.stow, nullptr)) c->itemEquipTorso(item);
  }
}

}  // namespace game
