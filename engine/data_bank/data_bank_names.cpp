// The bank-name table (group, shader table id, file stem, model flag) and the
// variant table (overseas and display-variant files of a bank).
#include "engine/data_bank/data_bank.h"

namespace {

constexpr DataBankName kNames[DATABANK_COUNT] = {
    {2, 0, "DDM_boss", 1},  // 0
    {2, 0, "DDM_ch2_zp04", 1},  // 1
    {2, 0, "DDM_mission_zp01_0", 1},  // 2
    {2, 0, "DDM_mission_zp01_7", 1},  // 3
    {2, 0, "DDM_mission_zp01_9", 1},  // 4
    {2, 0, "DDM_mission_zp02_0", 1},  // 5
    {2, 0, "DDM_mission_zp02_6", 1},  // 6
    {2, 0, "DDM_mission_zp02_7", 1},  // 7
    {2, 0, "DDM_mission_zp02_9", 1},  // 8
    {2, 0, "DDM_mission_zp03_0", 1},  // 9
    {2, 0, "DDM_mission_zp03_5", 1},  // 10
    {2, 0, "DDM_mission_zp03_7", 1},  // 11
    {2, 0, "DDM_mission_zp03_9", 1},  // 12
    {2, 0, "DDM_mission_zp04_0", 1},  // 13
    {2, 0, "DDM_mission_zp04_6", 1},  // 14
    {2, 0, "DDM_mission_zp04_7", 1},  // 15
    {2, 0, "DDM_mission_zp04_9", 1},  // 16
    {2, 0, "DDM_mission_zp05_0", 1},  // 17
    {2, 0, "DDM_mission_zp05_7", 1},  // 18
    {2, 0, "DDM_mission_zp05_9", 1},  // 19
    {2, 0, "DDM_mission_zp06_0", 1},  // 20
    {2, 0, "DDM_mission_zp06_5", 1},  // 21
    {2, 0, "DDM_mission_zp06_6", 1},  // 22
    {2, 0, "DDM_mission_zp06_7", 1},  // 23
    {2, 0, "DDM_mission_zp06_9", 1},  // 24
    {2, 0, "DDM_player_common", 1},  // 25
    {2, 0, "DDM_stage_boss", 1},  // 26
    {2, 0, "DDM_stage_common", 1},  // 27
    {2, 0, "DDM_stage_desert", 1},  // 28
    {2, 0, "DDM_stage_factory", 1},  // 29
    {2, 0, "DDM_stage_hongkong", 1},  // 30
    {2, 0, "DDM_stage_japan", 1},  // 31
    {2, 0, "DDM_stage_ship", 1},  // 32
    {2, 0, "DDM_stage_souko", 1},  // 33
    {2, 0, "DDM_stage_subway", 1},  // 34
    {2, 0, "ENG_mission_zp01_0", 1},  // 35
    {2, 0, "ENG_mission_zp01_1", 1},  // 36
    {2, 0, "ENG_mission_zp01_2", 1},  // 37
    {2, 0, "ENG_mission_zp01_3", 1},  // 38
    {2, 0, "ENG_mission_zp01_5", 1},  // 39
    {2, 0, "ENG_mission_zp01_6", 1},  // 40
    {2, 0, "ENG_mission_zp01_7", 1},  // 41
    {2, 0, "ENG_mission_zp01_8", 1},  // 42
    {2, 0, "ENG_mission_zp01_9", 1},  // 43
    {2, 0, "ENG_mission_zp02_0", 1},  // 44
    {2, 0, "ENG_mission_zp02_1", 1},  // 45
    {2, 0, "ENG_mission_zp02_2", 1},  // 46
    {2, 0, "ENG_mission_zp02_3", 1},  // 47
    {2, 0, "ENG_mission_zp02_5", 1},  // 48
    {2, 0, "ENG_mission_zp02_6", 1},  // 49
    {2, 0, "ENG_mission_zp02_7", 1},  // 50
    {2, 0, "ENG_mission_zp02_8", 1},  // 51
    {2, 0, "ENG_mission_zp02_9", 1},  // 52
    {2, 0, "ENG_mission_zp03_0", 1},  // 53
    {2, 0, "ENG_mission_zp03_1", 1},  // 54
    {2, 0, "ENG_mission_zp03_2", 1},  // 55
    {2, 0, "ENG_mission_zp03_3", 1},  // 56
    {2, 0, "ENG_mission_zp03_5", 1},  // 57
    {2, 0, "ENG_mission_zp03_6", 1},  // 58
    {2, 0, "ENG_mission_zp03_7", 1},  // 59
    {2, 0, "ENG_mission_zp03_8", 1},  // 60
    {2, 0, "ENG_mission_zp03_9", 1},  // 61
    {2, 0, "ENG_mission_zp04_0", 1},  // 62
    {2, 0, "ENG_mission_zp04_1", 1},  // 63
    {2, 0, "ENG_mission_zp04_2", 1},  // 64
    {2, 0, "ENG_mission_zp04_3", 1},  // 65
    {2, 0, "ENG_mission_zp04_5", 1},  // 66
    {2, 0, "ENG_mission_zp04_6", 1},  // 67
    {2, 0, "ENG_mission_zp04_7", 1},  // 68
    {2, 0, "ENG_mission_zp04_8", 1},  // 69
    {2, 0, "ENG_mission_zp04_9", 1},  // 70
    {2, 0, "ENG_mission_zp05_0", 1},  // 71
    {2, 0, "ENG_mission_zp05_1", 1},  // 72
    {2, 0, "ENG_mission_zp05_2", 1},  // 73
    {2, 0, "ENG_mission_zp05_3", 1},  // 74
    {2, 0, "ENG_mission_zp05_5", 1},  // 75
    {2, 0, "ENG_mission_zp05_6", 1},  // 76
    {2, 0, "ENG_mission_zp05_7", 1},  // 77
    {2, 0, "ENG_mission_zp05_8", 1},  // 78
    {2, 0, "ENG_mission_zp05_9", 1},  // 79
    {2, 0, "ENG_mission_zp06_0", 1},  // 80
    {2, 0, "ENG_mission_zp06_1", 1},  // 81
    {2, 0, "ENG_mission_zp06_2", 1},  // 82
    {2, 0, "ENG_mission_zp06_3", 1},  // 83
    {2, 0, "ENG_mission_zp06_5", 1},  // 84
    {2, 0, "ENG_mission_zp06_6", 1},  // 85
    {2, 0, "ENG_mission_zp06_7", 1},  // 86
    {2, 0, "ENG_mission_zp06_8", 1},  // 87
    {2, 0, "ENG_mission_zp06_9", 1},  // 88
    {2, 0, "debugbank089", 1},  // 89
    {2, 0, "advertise", 1},  // 90
    {2, 0, "advertise_VGA", 1},  // 91
    {2, 0, "advertisedemo", 1},  // 92
    {2, 0, "advertisedemo_ENG", 1},  // 93
    {2, 0, "advertisedemo_VGA", 1},  // 94
    {2, 0, "advtutorial_spr", 1},  // 95
    {2, 0, "alphabet_spr", 1},  // 96
    {2, 0, "alphabet_spr_VGA", 1},  // 97
    {2, 0, "battle_commonspr", 1},  // 98
    {2, 0, "battle_commonspr_ENG", 1},  // 99
    {2, 0, "battle_commonspr_VGA", 1},  // 100
    {2, 0, "boss_a", 1},  // 101
    {2, 0, "boss_b", 1},  // 102
    {2, 0, "boss_c", 1},  // 103
    {2, 0, "boss_com", 1},  // 104
    {2, 0, "boss_effect", 1},  // 105
    {2, 0, "ch2_zp01", 1},  // 106
    {2, 0, "ch2_zp01a", 1},  // 107
    {2, 0, "ch2_zp01a_morph", 0},  // 108
    {2, 0, "ch2_zp01b", 1},  // 109
    {2, 0, "ch2_zp01b_morph", 0},  // 110
    {2, 0, "ch2_zp02", 1},  // 111
    {2, 0, "ch2_zp02a", 1},  // 112
    {2, 0, "ch2_zp02a_morph", 0},  // 113
    {2, 0, "ch2_zp02b", 1},  // 114
    {2, 0, "ch2_zp02b_morph", 0},  // 115
    {2, 0, "ch2_zp03", 1},  // 116
    {2, 0, "ch2_zp03_effect", 1},  // 117
    {2, 0, "ch2_zp03a", 1},  // 118
    {2, 0, "ch2_zp03a_morph", 0},  // 119
    {2, 0, "ch2_zp03b", 1},  // 120
    {2, 0, "ch2_zp03b_morph", 0},  // 121
    {2, 0, "ch2_zp04", 1},  // 122
    {2, 0, "ch2_zp04_effect", 1},  // 123
    {2, 0, "ch2_zp04a", 1},  // 124
    {2, 0, "ch2_zp04a_morph", 0},  // 125
    {2, 0, "ch2_zp04b", 1},  // 126
    {2, 0, "ch2_zp04b_morph", 0},  // 127
    {2, 0, "ch2_zp05", 1},  // 128
    {2, 0, "ch2_zp05a", 1},  // 129
    {2, 0, "ch2_zp05a_morph", 0},  // 130
    {2, 0, "ch2_zp05b", 1},  // 131
    {2, 0, "ch2_zp05b_morph", 0},  // 132
    {2, 0, "ch2_zp06", 1},  // 133
    {2, 0, "ch2_zp06_effect", 1},  // 134
    {2, 0, "ch2_zp06a", 1},  // 135
    {2, 0, "ch2_zp06a_morph", 0},  // 136
    {2, 0, "ch2_zp06b", 1},  // 137
    {2, 0, "ch2_zp06b_morph", 0},  // 138
    {2, 0, "ch2_zp07", 1},  // 139
    {2, 0, "ch2_zp07a", 1},  // 140
    {2, 0, "ch2_zp07a_morph", 0},  // 141
    {2, 0, "ch2_zp07b", 1},  // 142
    {2, 0, "ch2_zp08", 1},  // 143
    {2, 0, "ch2_zp08a", 1},  // 144
    {2, 0, "ch2_zp08a_morph", 0},  // 145
    {2, 0, "ch2_zp08b", 1},  // 146
    {2, 0, "ch2_zp08b_morph", 0},  // 147
    {2, 0, "ch2_zp09", 1},  // 148
    {2, 0, "ch2_zp09_effect", 1},  // 149
    {2, 0, "ch2_zp09a", 1},  // 150
    {2, 0, "ch2_zp09a_morph", 0},  // 151
    {2, 0, "ch2_zp09b", 1},  // 152
    {2, 0, "ch2_zp09b_morph", 0},  // 153
    {2, 0, "ch2_zp12", 1},  // 154
    {2, 0, "ch2_zp12_effect", 1},  // 155
    {2, 0, "ch2_zp12a", 1},  // 156
    {2, 0, "ch2_zp12a_morph", 0},  // 157
    {2, 0, "ch2_zp12b", 1},  // 158
    {2, 0, "ch2_zp12b_morph", 0},  // 159
    {2, 0, "ch2_zpall", 1},  // 160
    {1, 0, "common", 1},  // 161
    {1, 0, "commonspr", 1},  // 162
    {2, 0, "commonspr_ENG", 1},  // 163
    {2, 0, "commonspr_VGA", 1},  // 164
    {2, 0, "continue", 1},  // 165
    {2, 0, "continue_VGA", 1},  // 166
    {0, 0, "credit", 1},  // 167
    {2, 0, "credit_VGA", 1},  // 168
    {2, 0, "debug", 1},  // 169
    {2, 0, "epilogue_zp01", 1},  // 170
    {2, 0, "epilogue_zp01_ENG", 1},  // 171
    {2, 0, "epilogue_zp01_VGA", 1},  // 172
    {2, 0, "epilogue_zp02", 1},  // 173
    {2, 0, "epilogue_zp02_ENG", 1},  // 174
    {2, 0, "epilogue_zp02_VGA", 1},  // 175
    {2, 0, "epilogue_zp03", 1},  // 176
    {2, 0, "epilogue_zp03_ENG", 1},  // 177
    {2, 0, "epilogue_zp03_VGA", 1},  // 178
    {2, 0, "epilogue_zp04", 1},  // 179
    {2, 0, "epilogue_zp04_ENG", 1},  // 180
    {2, 0, "epilogue_zp04_VGA", 1},  // 181
    {2, 0, "epilogue_zp05", 1},  // 182
    {2, 0, "epilogue_zp05_ENG", 1},  // 183
    {2, 0, "epilogue_zp05_VGA", 1},  // 184
    {2, 0, "epilogue_zp06", 1},  // 185
    {2, 0, "epilogue_zp06_ENG", 1},  // 186
    {2, 0, "epilogue_zp06_VGA", 1},  // 187
    {2, 0, "event00", 1},  // 188
    {2, 0, "gameexplanation", 1},  // 189
    {2, 0, "gameexplanation_ENG", 1},  // 190
    {2, 0, "gameexplanation_VGA", 1},  // 191
    {2, 0, "gameexplanation_morph", 0},  // 192
    {2, 1, "gametutorial1", 1},  // 193
    {2, 0, "gametutorial1_spr", 1},  // 194
    {2, 0, "gametutorial1_spr_ENG", 1},  // 195
    {2, 0, "gametutorial1_spr_VGA", 1},  // 196
    {2, 1, "gametutorial2", 1},  // 197
    {2, 0, "gametutorial2_spr", 1},  // 198
    {2, 0, "gametutorial2_spr_ENG", 1},  // 199
    {2, 0, "gametutorial2_spr_VGA", 1},  // 200
    {2, 0, "ichidai_spr", 1},  // 201
    {2, 0, "ichidai_spr_ENG", 1},  // 202
    {2, 0, "ichidai_spr_VGA", 1},  // 203
    {2, 0, "inline2", 1},  // 204
    {2, 0, "mission00", 1},  // 205
    {2, 0, "mission00_spr", 1},  // 206
    {2, 0, "mission00_spr_ENG", 1},  // 207
    {2, 0, "mission00_spr_VGA", 1},  // 208
    {2, 0, "mission00_zp01", 1},  // 209
    {2, 0, "mission00_zp02", 1},  // 210
    {2, 0, "mission_commonspr", 1},  // 211
    {2, 0, "mission_commonspr_VGA", 1},  // 212
    {2, 0, "mission_desert_spr", 1},  // 213
    {2, 0, "mission_desert_spr_ENG", 1},  // 214
    {2, 0, "mission_desert_spr_VGA", 1},  // 215
    {2, 0, "mission_hongkong_spr", 1},  // 216
    {2, 0, "mission_hongkong_spr_ENG", 1},  // 217
    {2, 0, "mission_hongkong_spr_VGA", 1},  // 218
    {2, 0, "mission_japan_spr", 1},  // 219
    {2, 0, "mission_japan_spr_ENG", 1},  // 220
    {2, 0, "mission_japan_spr_VGA", 1},  // 221
    {2, 0, "mission_mansion_spr", 1},  // 222
    {2, 0, "mission_mansion_spr_ENG", 1},  // 223
    {2, 0, "mission_mansion_spr_VGA", 1},  // 224
    {2, 0, "mission_meat_spr", 1},  // 225
    {2, 0, "mission_meat_spr_ENG", 1},  // 226
    {2, 0, "mission_meat_spr_VGA", 1},  // 227
    {2, 0, "mission_practice", 1},  // 228
    {2, 0, "mission_ship_spr", 1},  // 229
    {2, 0, "mission_ship_spr_ENG", 1},  // 230
    {2, 0, "mission_ship_spr_VGA", 1},  // 231
    {2, 0, "mission_storage_spr", 1},  // 232
    {2, 0, "mission_storage_spr_ENG", 1},  // 233
    {2, 0, "mission_storage_spr_VGA", 1},  // 234
    {2, 0, "mission_subway_spr", 1},  // 235
    {2, 0, "mission_subway_spr_ENG", 1},  // 236
    {2, 0, "mission_subway_spr_VGA", 1},  // 237
    {2, 0, "mission_zp01_0", 1},  // 238
    {2, 0, "mission_zp01_1", 1},  // 239
    {2, 0, "mission_zp01_2", 1},  // 240
    {2, 0, "mission_zp01_3", 1},  // 241
    {2, 0, "mission_zp01_5", 1},  // 242
    {2, 0, "mission_zp01_6", 1},  // 243
    {2, 0, "mission_zp01_7", 1},  // 244
    {2, 0, "mission_zp01_8", 1},  // 245
    {2, 0, "mission_zp01_9", 1},  // 246
    {2, 0, "mission_zp02_0", 1},  // 247
    {2, 0, "mission_zp02_1", 1},  // 248
    {2, 0, "mission_zp02_2", 1},  // 249
    {2, 0, "mission_zp02_3", 1},  // 250
    {2, 0, "mission_zp02_4", 1},  // 251
    {2, 0, "mission_zp02_5", 1},  // 252
    {2, 0, "mission_zp02_6", 1},  // 253
    {2, 0, "mission_zp02_7", 1},  // 254
    {2, 0, "mission_zp02_8", 1},  // 255
    {2, 0, "mission_zp02_9", 1},  // 256
    {2, 0, "mission_zp03_0", 1},  // 257
    {2, 0, "mission_zp03_1", 1},  // 258
    {2, 0, "mission_zp03_2", 1},  // 259
    {2, 0, "mission_zp03_3", 1},  // 260
    {2, 0, "mission_zp03_5", 1},  // 261
    {2, 0, "mission_zp03_6", 1},  // 262
    {2, 0, "mission_zp03_7", 1},  // 263
    {2, 0, "mission_zp03_8", 1},  // 264
    {2, 0, "mission_zp03_9", 1},  // 265
    {2, 0, "mission_zp04_0", 1},  // 266
    {2, 0, "mission_zp04_1", 1},  // 267
    {2, 0, "mission_zp04_2", 1},  // 268
    {2, 0, "mission_zp04_3", 1},  // 269
    {2, 0, "mission_zp04_5", 1},  // 270
    {2, 0, "mission_zp04_6", 1},  // 271
    {2, 0, "mission_zp04_7", 1},  // 272
    {2, 0, "mission_zp04_8", 1},  // 273
    {2, 0, "mission_zp04_9", 1},  // 274
    {2, 0, "mission_zp05_0", 1},  // 275
    {2, 0, "mission_zp05_1", 1},  // 276
    {2, 0, "mission_zp05_2", 1},  // 277
    {2, 0, "mission_zp05_3", 1},  // 278
    {2, 0, "mission_zp05_5", 1},  // 279
    {2, 0, "mission_zp05_6", 1},  // 280
    {2, 0, "mission_zp05_7", 1},  // 281
    {2, 0, "mission_zp05_8", 1},  // 282
    {2, 0, "mission_zp05_9", 1},  // 283
    {2, 0, "mission_zp06_0", 1},  // 284
    {2, 0, "mission_zp06_1", 1},  // 285
    {2, 0, "mission_zp06_2", 1},  // 286
    {2, 0, "mission_zp06_3", 1},  // 287
    {2, 0, "mission_zp06_5", 1},  // 288
    {2, 0, "mission_zp06_6", 1},  // 289
    {2, 0, "mission_zp06_7", 1},  // 290
    {2, 0, "mission_zp06_8", 1},  // 291
    {2, 0, "mission_zp06_9", 1},  // 292
    {2, 0, "mission_zp07_1", 1},  // 293
    {2, 0, "mission_zp07_3", 1},  // 294
    {2, 0, "mission_zp07_5", 1},  // 295
    {2, 0, "mission_zp07_8", 1},  // 296
    {2, 0, "mission_zp07_9", 1},  // 297
    {2, 0, "mission_zp08_1", 1},  // 298
    {2, 0, "mission_zp08_3", 1},  // 299
    {2, 0, "mission_zp08_5", 1},  // 300
    {2, 0, "mission_zp08_8", 1},  // 301
    {2, 0, "mission_zp08_9", 1},  // 302
    {2, 0, "mission_zp09_1", 1},  // 303
    {2, 0, "mission_zp09_3", 1},  // 304
    {2, 0, "mission_zp09_5", 1},  // 305
    {2, 0, "mission_zp09_8", 1},  // 306
    {2, 0, "mission_zp09_9", 1},  // 307
    {2, 0, "modeselect", 1},  // 308
    {2, 0, "modeselect_ENG", 1},  // 309
    {2, 0, "modeselect_VGA", 1},  // 310
    {2, 0, "nameentry", 1},  // 311
    {2, 0, "nameentry_VGA", 1},  // 312
    {2, 0, "neterror", 1},  // 313
    {2, 0, "neterror_ENG", 1},  // 314
    {2, 0, "neterror_VGA", 1},  // 315
    {2, 0, "obj_car", 1},  // 316
    {2, 0, "outline", 1},  // 317
    {2, 0, "outline_ENG", 1},  // 318
    {2, 0, "outline_VGA", 1},  // 319
    {2, 0, "player_common", 1},  // 320
    {2, 0, "playerselect", 1},  // 321
    {2, 0, "playerselect_ENG", 1},  // 322
    {2, 0, "playerselect_VGA", 1},  // 323
    {2, 0, "practice_spr", 1},  // 324
    {2, 0, "practice_spr_ENG", 1},  // 325
    {2, 0, "practice_spr_VGA", 1},  // 326
    {2, 0, "practiceselect", 1},  // 327
    {2, 0, "practiceselect_ENG", 1},  // 328
    {2, 0, "practiceselect_VGA", 1},  // 329
    {2, 0, "prologue_common", 1},  // 330
    {2, 0, "prologue_common_ENG", 1},  // 331
    {2, 0, "prologue_common_VGA", 1},  // 332
    {2, 0, "prologue_zp01", 1},  // 333
    {2, 0, "prologue_zp01_ENG", 1},  // 334
    {2, 0, "prologue_zp01_VGA", 1},  // 335
    {2, 0, "prologue_zp02", 1},  // 336
    {2, 0, "prologue_zp02_ENG", 1},  // 337
    {2, 0, "prologue_zp02_VGA", 1},  // 338
    {2, 0, "prologue_zp03", 1},  // 339
    {2, 0, "prologue_zp03_ENG", 1},  // 340
    {2, 0, "prologue_zp03_VGA", 1},  // 341
    {2, 0, "prologue_zp04", 1},  // 342
    {2, 0, "prologue_zp04_ENG", 1},  // 343
    {2, 0, "prologue_zp04_VGA", 1},  // 344
    {2, 0, "prologue_zp05", 1},  // 345
    {2, 0, "prologue_zp05_ENG", 1},  // 346
    {2, 0, "prologue_zp05_VGA", 1},  // 347
    {2, 0, "prologue_zp06", 1},  // 348
    {2, 0, "prologue_zp06_ENG", 1},  // 349
    {2, 0, "prologue_zp06_VGA", 1},  // 350
    {2, 0, "ra_common", 1},  // 351
    {2, 0, "ra_common_ENG", 1},  // 352
    {2, 0, "ra_common_VGA", 1},  // 353
    {2, 0, "ra_static", 1},  // 354
    {2, 0, "ra_static_VGA", 1},  // 355
    {2, 0, "ra_zp01l1", 1},  // 356
    {2, 0, "ra_zp01l1_VGA", 1},  // 357
    {2, 0, "ra_zp01l2", 1},  // 358
    {2, 0, "ra_zp01l2_VGA", 1},  // 359
    {2, 0, "ra_zp01r1", 1},  // 360
    {2, 0, "ra_zp01r1_VGA", 1},  // 361
    {2, 0, "ra_zp01r2", 1},  // 362
    {2, 0, "ra_zp01r2_VGA", 1},  // 363
    {2, 0, "ra_zp02l1", 1},  // 364
    {2, 0, "ra_zp02l1_VGA", 1},  // 365
    {2, 0, "ra_zp02l2", 1},  // 366
    {2, 0, "ra_zp02l2_VGA", 1},  // 367
    {2, 0, "ra_zp02r1", 1},  // 368
    {2, 0, "ra_zp02r1_VGA", 1},  // 369
    {2, 0, "ra_zp02r2", 1},  // 370
    {2, 0, "ra_zp02r2_VGA", 1},  // 371
    {2, 0, "ra_zp03l1", 1},  // 372
    {2, 0, "ra_zp03l1_VGA", 1},  // 373
    {2, 0, "ra_zp03l2", 1},  // 374
    {2, 0, "ra_zp03l2_VGA", 1},  // 375
    {2, 0, "ra_zp03r1", 1},  // 376
    {2, 0, "ra_zp03r1_VGA", 1},  // 377
    {2, 0, "ra_zp03r2", 1},  // 378
    {2, 0, "ra_zp03r2_VGA", 1},  // 379
    {2, 0, "ra_zp04l1", 1},  // 380
    {2, 0, "ra_zp04l1_VGA", 1},  // 381
    {2, 0, "ra_zp04l2", 1},  // 382
    {2, 0, "ra_zp04l2_VGA", 1},  // 383
    {2, 0, "ra_zp04r1", 1},  // 384
    {2, 0, "ra_zp04r1_VGA", 1},  // 385
    {2, 0, "ra_zp04r2", 1},  // 386
    {2, 0, "ra_zp04r2_VGA", 1},  // 387
    {2, 0, "ra_zp05l1", 1},  // 388
    {2, 0, "ra_zp05l1_VGA", 1},  // 389
    {2, 0, "ra_zp05l2", 1},  // 390
    {2, 0, "ra_zp05l2_VGA", 1},  // 391
    {2, 0, "ra_zp05r1", 1},  // 392
    {2, 0, "ra_zp05r1_VGA", 1},  // 393
    {2, 0, "ra_zp05r2", 1},  // 394
    {2, 0, "ra_zp05r2_VGA", 1},  // 395
    {2, 0, "ra_zp06l1", 1},  // 396
    {2, 0, "ra_zp06l1_VGA", 1},  // 397
    {2, 0, "ra_zp06l2", 1},  // 398
    {2, 0, "ra_zp06l2_VGA", 1},  // 399
    {2, 0, "ra_zp06r1", 1},  // 400
    {2, 0, "ra_zp06r1_VGA", 1},  // 401
    {2, 0, "ra_zp06r2", 1},  // 402
    {2, 0, "ra_zp06r2_VGA", 1},  // 403
    {2, 0, "ra_zp07l1", 1},  // 404
    {2, 0, "ra_zp07l1_VGA", 1},  // 405
    {2, 0, "ra_zp07l2", 1},  // 406
    {2, 0, "ra_zp07l2_VGA", 1},  // 407
    {2, 0, "ra_zp07r1", 1},  // 408
    {2, 0, "ra_zp07r1_VGA", 1},  // 409
    {2, 0, "ra_zp07r2", 1},  // 410
    {2, 0, "ra_zp07r2_VGA", 1},  // 411
    {2, 0, "ra_zp09l1", 1},  // 412
    {2, 0, "ra_zp09l1_VGA", 1},  // 413
    {2, 0, "ra_zp09l2", 1},  // 414
    {2, 0, "ra_zp09l2_VGA", 1},  // 415
    {2, 0, "ra_zp09r1", 1},  // 416
    {2, 0, "ra_zp09r1_VGA", 1},  // 417
    {2, 0, "ra_zp09r2", 1},  // 418
    {2, 0, "ra_zp09r2_VGA", 1},  // 419
    {2, 0, "ra_zp12l1", 1},  // 420
    {2, 0, "ra_zp12l1_VGA", 1},  // 421
    {2, 0, "ra_zp12l2", 1},  // 422
    {2, 0, "ra_zp12l2_VGA", 1},  // 423
    {2, 0, "ra_zp12r1", 1},  // 424
    {2, 0, "ra_zp12r1_VGA", 1},  // 425
    {2, 0, "ra_zp12r2", 1},  // 426
    {2, 0, "ra_zp12r2_VGA", 1},  // 427
    {2, 0, "ranking", 1},  // 428
    {2, 0, "ranking_VGA", 1},  // 429
    {2, 0, "result", 1},  // 430
    {2, 0, "result_ENG", 1},  // 431
    {2, 0, "result_VGA", 1},  // 432
    {2, 0, "result_spr", 1},  // 433
    {2, 0, "result_spr_VGA", 1},  // 434
    {2, 0, "result_vs", 1},  // 435
    {2, 0, "result_vs_VGA", 1},  // 436
    {2, 0, "se2_common", 1},  // 437
    {2, 0, "se2_desert", 1},  // 438
    {2, 0, "se2_factory", 1},  // 439
    {2, 0, "se2_goutei", 1},  // 440
    {2, 0, "se2_hongkong", 1},  // 441
    {2, 0, "se2_japan", 1},  // 442
    {2, 0, "se2_select", 1},  // 443
    {2, 0, "se2_select_ENG", 1},  // 444
    {2, 0, "se2_ship", 1},  // 445
    {2, 0, "se2_souko", 1},  // 446
    {2, 0, "se2_subway", 1},  // 447
    {2, 0, "se2_zp01", 1},  // 448
    {2, 0, "se2_zp02", 1},  // 449
    {2, 0, "se2_zp02_ENG", 1},  // 450
    {2, 0, "se2_zp03", 1},  // 451
    {2, 0, "se2_zp04", 1},  // 452
    {2, 0, "se2_zp05", 1},  // 453
    {2, 0, "se2_zp06", 1},  // 454
    {2, 0, "se2_zp07", 1},  // 455
    {2, 0, "se2_zp08", 1},  // 456
    {2, 0, "se2_zp09", 1},  // 457
    {2, 0, "se2_zp10", 1},  // 458
    {2, 0, "serif3D", 1},  // 459
    {2, 0, "staff", 1},  // 460
    {2, 0, "staff_ENG", 1},  // 461
    {2, 0, "staff_VGA", 1},  // 462
    {2, 1, "stage03", 1},  // 463
    {2, 1, "stage_boss", 1},  // 464
    {2, 0, "stage_boss_effect", 1},  // 465
    {2, 0, "stage_common", 1},  // 466
    {2, 1, "stage_desert", 1},  // 467
    {2, 0, "stage_desert_effect", 1},  // 468
    {2, 1, "stage_factory", 1},  // 469
    {2, 1, "stage_hongkong", 1},  // 470
    {2, 0, "stage_hongkong_effect", 1},  // 471
    {2, 1, "stage_japan", 1},  // 472
    {2, 0, "stage_japan_effect", 1},  // 473
    {2, 0, "stage_ship", 1},  // 474
    {2, 1, "stage_souko", 1},  // 475
    {2, 0, "stage_souko_morph", 0},  // 476
    {2, 1, "stage_subway", 1},  // 477
    {2, 0, "stage_subway_effect", 1},  // 478
    {2, 0, "stage_subway_morph", 0},  // 479
    {2, 0, "state_mission", 1},  // 480
    {2, 0, "state_mission_ENG", 1},  // 481
    {2, 0, "state_mission_VGA", 1},  // 482
    {2, 0, "debugbank483", 1},  // 483
    {2, 0, "debugbank484", 1},  // 484
    {2, 0, "debugbank485", 1},  // 485
    {2, 0, "debugbank486", 1},  // 486
    {2, 0, "test_spr", 1},  // 487
    {2, 0, "test_spr_ENG", 1},  // 488
    {2, 0, "test_spr_VGA", 1},  // 489
    {2, 0, "test_stage3", 1},  // 490
    {2, 0, "debugbank491", 1},  // 491
};

constexpr DataBankVariant kVariants[DATABANK_VARIANT_COUNT] = {
    {238, 35, -1},
    {239, 36, -1},
    {240, 37, -1},
    {241, 38, -1},
    {242, 39, -1},
    {243, 40, -1},
    {244, 41, -1},
    {245, 42, -1},
    {246, 43, -1},
    {247, 44, -1},
    {248, 45, -1},
    {249, 46, -1},
    {250, 47, -1},
    {252, 48, -1},
    {253, 49, -1},
    {254, 50, -1},
    {255, 51, -1},
    {256, 52, -1},
    {257, 53, -1},
    {258, 54, -1},
    {259, 55, -1},
    {260, 56, -1},
    {261, 57, -1},
    {262, 58, -1},
    {263, 59, -1},
    {264, 60, -1},
    {265, 61, -1},
    {266, 62, -1},
    {267, 63, -1},
    {268, 64, -1},
    {269, 65, -1},
    {270, 66, -1},
    {271, 67, -1},
    {272, 68, -1},
    {273, 69, -1},
    {274, 70, -1},
    {275, 71, -1},
    {276, 72, -1},
    {277, 73, -1},
    {278, 74, -1},
    {279, 75, -1},
    {280, 76, -1},
    {281, 77, -1},
    {282, 78, -1},
    {283, 79, -1},
    {284, 80, -1},
    {285, 81, -1},
    {286, 82, -1},
    {287, 83, -1},
    {288, 84, -1},
    {289, 85, -1},
    {290, 86, -1},
    {291, 87, -1},
    {292, 88, -1},
    {324, 325, -1},
    {206, 207, -1},
    {189, 190, 191},
    {317, 318, 319},
    {327, 328, 329},
    {321, 322, 323},
    {309, 309, 310},
    {165, 165, 166},
    {232, 233, 234},
    {219, 220, 221},
    {216, 217, 218},
    {213, 214, 215},
    {235, 236, 237},
    {229, 230, 231},
    {225, 226, 227},
    {222, 223, 224},
    {194, 195, 196},
    {198, 199, 200},
    {313, 314, 315},
    {201, 202, 203},
    {96, 96, 97},
    {330, 331, -1},
    {333, 334, -1},
    {336, 337, -1},
    {339, 340, -1},
    {342, 343, -1},
    {345, 346, -1},
    {348, 349, -1},
    {170, 171, -1},
    {173, 174, -1},
    {176, 177, -1},
    {179, 180, -1},
    {182, 183, -1},
    {185, 186, -1},
    {430, 431, 432},
    {435, -1, 436},
    {480, 481, 482},
    {98, 99, 100},
    {460, 461, 462},
    {354, -1, 355},
    {351, 352, 353},
    {356, -1, 357},
    {358, -1, 359},
    {360, -1, 361},
    {362, -1, 363},
    {364, -1, 365},
    {366, -1, 367},
    {368, -1, 369},
    {370, -1, 371},
    {372, -1, 373},
    {374, -1, 375},
    {376, -1, 377},
    {378, -1, 379},
    {380, -1, 381},
    {382, -1, 383},
    {384, -1, 385},
    {386, -1, 387},
    {388, -1, 389},
    {390, -1, 391},
    {392, -1, 393},
    {394, -1, 395},
    {396, -1, 397},
    {398, -1, 399},
    {400, -1, 401},
    {402, -1, 403},
    {404, -1, 405},
    {406, -1, 407},
    {408, -1, 409},
    {410, -1, 411},
    {412, -1, 413},
    {414, -1, 415},
    {416, -1, 417},
    {418, -1, 419},
    {90, -1, 91},
    {92, 93, 94},
    {449, 450, -1},
    {443, 444, -1},
    {162, 163, 164},
    {487, 488, 489},
    {167, -1, 168},
    {206, -1, 208},
    {324, -1, 326},
    {211, -1, 212},
    {98, -1, 100},
};

}  // namespace

const DataBankName* DataBank_GetNameRow(int32_t bank) {
    return bank >= 0 && bank < DATABANK_COUNT ? &kNames[bank] : nullptr;
}

const DataBankVariant* DataBank_GetVariantTable() { return kVariants; }

int32_t DataBank_ResolveFileBank(int32_t bank, int overseas, int displayClass) {
    if (bank < 0 || bank >= DATABANK_COUNT) return bank;
    int32_t result = bank;
    if (overseas != 0) {
        for (const DataBankVariant& row : kVariants) {
            if (row.base == result && row.overseas >= 0) result = row.overseas;
        }
    }
    if (displayClass != 2) {
        for (const DataBankVariant& row : kVariants) {
            if (row.base == bank && row.display >= 0) result = row.display;
        }
    }
    return result;
}
