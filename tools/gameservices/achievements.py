#!/usr/bin/env python3
"""Writes assets/GameServices/achievements.json: the game-services console's record of the game's
sixteen achievements (identifier, icon, and title and description in each of the game's twenty-one
languages), from the identifiers in assets/config.json and the phrases below. Run it after
changing either; the file is checked in, nothing runs this at build or test time."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Per language: title and description of a world achievement, of a banana achievement, of the
# bomb achievement and of the shrink achievement. {n} is the world number or the banana count.
PHRASES = {
    "Engleski": ("World {n} conquered", "Pass world {n}.", "{n} bananas", "Fire {n} bananas in world 9.",
                 "Bomb squad", "Hit a monkey with a bomb.", "Shrink ray", "Shrink monkeys 50 times."),
    "Srpski": ("Osvojen svet {n}", "Pređi svet {n}.", "{n} banana", "Ispali {n} banana u svetu 9.",
               "Bombaš", "Pogodi majmuna bombom.", "Smanjivač", "Smanji majmune 50 puta."),
    "Hrvatski": ("Osvojen svijet {n}", "Prijeđi svijet {n}.", "{n} banana", "Ispali {n} banana u svijetu 9.",
                 "Bombaš", "Pogodi majmuna bombom.", "Smanjivač", "Smanji majmune 50 puta."),
    "Francuski": ("Monde {n} conquis", "Termine le monde {n}.", "{n} bananes", "Lance {n} bananes dans le monde 9.",
                  "Artificier", "Touche un singe avec une bombe.", "Rétrécisseur", "Rétrécis les singes 50 fois."),
    "Nemacki": ("Welt {n} erobert", "Schaffe Welt {n}.", "{n} Bananen", "Schieße {n} Bananen in Welt 9.",
                "Bombenleger", "Triff einen Affen mit einer Bombe.", "Schrumpfstrahl", "Schrumpfe Affen 50-mal."),
    "Spanski": ("Mundo {n} conquistado", "Supera el mundo {n}.", "{n} plátanos", "Lanza {n} plátanos en el mundo 9.",
                "Artificiero", "Acierta a un mono con una bomba.", "Encogedor", "Encoge monos 50 veces."),
    "Portugalski": ("Mundo {n} conquistado", "Passa o mundo {n}.", "{n} bananas", "Lança {n} bananas no mundo 9.",
                    "Bombista", "Acerta num macaco com uma bomba.", "Encolhedor", "Encolhe macacos 50 vezes."),
    "Italijanski": ("Mondo {n} conquistato", "Supera il mondo {n}.", "{n} banane", "Lancia {n} banane nel mondo 9.",
                    "Artificiere", "Colpisci una scimmia con una bomba.", "Restringitore", "Rimpicciolisci le scimmie 50 volte."),
    "Holandski": ("Wereld {n} veroverd", "Haal wereld {n}.", "{n} bananen", "Schiet {n} bananen in wereld 9.",
                  "Bommenlegger", "Raak een aap met een bom.", "Krimpstraal", "Laat apen 50 keer krimpen."),
    "Danski": ("Verden {n} erobret", "Klar verden {n}.", "{n} bananer", "Skyd {n} bananer i verden 9.",
               "Bombeekspert", "Ram en abe med en bombe.", "Krympestråle", "Krymp aber 50 gange."),
    "Poljski": ("Świat {n} zdobyty", "Przejdź świat {n}.", "{n} bananów", "Wystrzel {n} bananów w świecie 9.",
                "Saper", "Traf małpę bombą.", "Zmniejszacz", "Zmniejsz małpy 50 razy."),
    "Ruski": ("Мир {n} покорён", "Пройди мир {n}.", "{n} бананов", "Выпусти {n} бананов в мире 9.",
              "Подрывник", "Попади в обезьяну бомбой.", "Уменьшитель", "Уменьши обезьян 50 раз."),
    "Turski": ("{n}. dünya fethedildi", "{n}. dünyayı geç.", "{n} muz", "9. dünyada {n} muz fırlat.",
               "Bombacı", "Bir maymunu bombayla vur.", "Küçültücü", "Maymunları 50 kez küçült."),
    "Arapski": ("فتح العالم {n}", "اجتز العالم {n}.", "{n} موزة", "أطلق {n} موزة في العالم 9.",
                "خبير القنابل", "أصب قردًا بقنبلة.", "شعاع التصغير", "صغّر القرود 50 مرة."),
    "Tajlandski": ("พิชิตโลก {n}", "ผ่านโลก {n}", "กล้วย {n} ลูก", "ยิงกล้วย {n} ลูกในโลก 9",
                   "มือระเบิด", "ยิงลิงด้วยระเบิด", "ลำแสงย่อส่วน", "ย่อลิง 50 ครั้ง"),
    "Vijetnamski": ("Chinh phục thế giới {n}", "Vượt qua thế giới {n}.", "{n} quả chuối", "Bắn {n} quả chuối ở thế giới 9.",
                    "Chuyên gia bom", "Bắn trúng khỉ bằng bom.", "Tia thu nhỏ", "Thu nhỏ khỉ 50 lần."),
    "Indonezanski": ("Dunia {n} ditaklukkan", "Selesaikan dunia {n}.", "{n} pisang", "Tembakkan {n} pisang di dunia 9.",
                     "Ahli bom", "Kenai monyet dengan bom.", "Sinar pengecil", "Kecilkan monyet 50 kali."),
    "Malezijski": ("Dunia {n} ditawan", "Tamatkan dunia {n}.", "{n} pisang", "Tembak {n} pisang di dunia 9.",
                   "Pakar bom", "Kenakan monyet dengan bom.", "Sinar pengecil", "Kecilkan monyet 50 kali."),
    "Japanski": ("ワールド{n}制覇", "ワールド{n}をクリアする。", "バナナ{n}本", "ワールド9でバナナを{n}本撃つ。",
                 "爆弾の達人", "爆弾をサルに当てる。", "縮小光線", "サルを50回小さくする。"),
    "Kineski": ("征服世界{n}", "通过世界{n}。", "{n}根香蕉", "在世界9发射{n}根香蕉。",
                "爆破专家", "用炸弹击中猴子。", "缩小射线", "缩小猴子50次。"),
    "Korejski": ("월드 {n} 정복", "월드 {n}을(를) 통과하세요.", "바나나 {n}개", "월드 9에서 바나나 {n}개를 쏘세요.",
                 "폭탄 전문가", "폭탄으로 원숭이를 맞히세요.", "축소 광선", "원숭이를 50번 작게 만드세요."),
}

BANANAS = [50, 100, 150, 200, 300, 500]


def main():
    config = json.loads((ROOT / "assets/config.json").read_text(encoding="utf-8"))
    ids = config["gameServices"]["achievements"]
    assert len(ids) == 16
    entries = []
    for index, ident in enumerate(ids):
        title, description = {}, {}
        for language, p in PHRASES.items():
            if index < 8:
                title[language] = p[0].format(n=index + 1)
                description[language] = p[1].format(n=index + 1)
            elif index < 14:
                title[language] = p[2].format(n=BANANAS[index - 8])
                description[language] = p[3].format(n=BANANAS[index - 8])
            elif index == 14:
                title[language], description[language] = p[4], p[5]
            else:
                title[language], description[language] = p[6], p[7]
        icon = "ui/ikonaPehar" if index < 8 else ("ui/banana" if index < 14 else "bombaZnak" if index == 14 else "ui/zvezda")
        entries.append({"id": ident, "icon": icon, "title": title, "description": description})
    out = {"leaderboards": [{"id": config["gameServices"]["leaderboard"],
                             "title": {l: "Bananorbit" for l in PHRASES}}],
           "achievements": entries}
    (ROOT / "assets/GameServices/achievements.json").write_text(
        json.dumps(out, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
