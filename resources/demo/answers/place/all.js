({
 "status": 0,
 "message": "ok",
 "total": 58,
 "results": [
  {
   "name": "渠湖风景区",
   "uid": "2001",
   "address": "岚渠市湖滨区环湖北路1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020001",
   "hotline": "0571-87020001",
   "location": {
    "lat": 30.246012,
    "lng": 120.142035
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2001_1.jpg",
     "desc": "烟波渠湖"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2001_2.jpg",
     "desc": "湖畔春色"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2001_3.jpg",
     "desc": "湖上石桥"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2001.mp3"
  },
  {
   "name": "望渠塔",
   "uid": "2002",
   "address": "岚渠市湖滨区南山路12号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020012",
   "hotline": "0571-87020012",
   "location": {
    "lat": 30.23352,
    "lng": 120.14781
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2002_1.jpg",
     "desc": "夕照山上望渠塔"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2002_2.jpg",
     "desc": "塔影湖光"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2002.mp3"
  },
  {
   "name": "云影桥",
   "uid": "2003",
   "address": "岚渠市湖滨区白沙堤东端",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020003",
   "hotline": "0571-87020003",
   "location": {
    "lat": 30.25893,
    "lng": 120.15032
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2003_1.jpg",
     "desc": "三孔石拱"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2003_2.jpg",
     "desc": "桥畔晨雾"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2003.mp3"
  },
  {
   "name": "翠屿洲",
   "uid": "2004",
   "address": "岚渠市湖滨区渠湖湖心",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020004",
   "hotline": "0571-87020004",
   "location": {
    "lat": 30.244105,
    "lng": 120.13978
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2004_1.jpg",
     "desc": "湖中小岛"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2004_2.jpg",
     "desc": "岛上亭台"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2004_3.jpg",
     "desc": "荷塘一角"
    }
   ]
  },
  {
   "name": "岚山国家森林公园",
   "uid": "2005",
   "address": "岚渠市岚山区岚山路188号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020005",
   "hotline": "0571-87020005",
   "location": {
    "lat": 30.24753,
    "lng": 120.10302
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2005_1.jpg",
     "desc": "林间步道"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2005_2.jpg",
     "desc": "岚峰云海"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2005_3.jpg",
     "desc": "山涧溪流"
    }
   ]
  },
  {
   "name": "慈岚寺",
   "uid": "2006",
   "address": "岚渠市岚山区慈岚路6号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020006",
   "hotline": "0571-87020006",
   "location": {
    "lat": 30.25364,
    "lng": 120.11152
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2006_1.jpg",
     "desc": "大雄宝殿"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2006_2.jpg",
     "desc": "寺后石塔"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2006_3.jpg",
     "desc": "古寺山林"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2006.mp3"
  },
  {
   "name": "渠江古镇",
   "uid": "2007",
   "address": "岚渠市渠江区古镇路1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020007",
   "hotline": "0571-87020007",
   "location": {
    "lat": 30.20456,
    "lng": 120.16508
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2007_1.jpg",
     "desc": "枕水人家"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2007_2.jpg",
     "desc": "廊棚老街"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2007_3.jpg",
     "desc": "古镇夜色"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2007.mp3"
  },
  {
   "name": "岚坞茶村",
   "uid": "2008",
   "address": "岚渠市云溪区岚坞村",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020008",
   "hotline": "0571-87020008",
   "location": {
    "lat": 30.21681,
    "lng": 120.11024
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2008_1.jpg",
     "desc": "层层茶垄"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2008_2.jpg",
     "desc": "云雾茶山"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2008_3.jpg",
     "desc": "农家茶楼"
    }
   ]
  },
  {
   "name": "岚渠博物馆",
   "uid": "2009",
   "address": "岚渠市东城区文澜路25号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020009",
   "hotline": "0571-87020009",
   "location": {
    "lat": 30.260215,
    "lng": 120.17054
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2009_1.jpg",
     "desc": "博物馆新馆"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2009_2.jpg",
     "desc": "馆前广场"
    }
   ]
  },
  {
   "name": "青石巷历史街区",
   "uid": "2010",
   "address": "岚渠市东城区青石巷",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020010",
   "hotline": "0571-87020010",
   "location": {
    "lat": 30.25203,
    "lng": 120.17351
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2010_1.jpg",
     "desc": "青石板老街"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2010_2.jpg",
     "desc": "街区夜景"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2010_3.jpg",
     "desc": "老宅院落"
    }
   ]
  },
  {
   "name": "月湾湿地公园",
   "uid": "2011",
   "address": "岚渠市新港区月湾路99号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020011",
   "hotline": "0571-87020011",
   "location": {
    "lat": 30.29052,
    "lng": 120.15201
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2011_1.jpg",
     "desc": "芦苇荡"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2011_2.jpg",
     "desc": "白鹭归巢"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2011_3.jpg",
     "desc": "湿地水岸"
    }
   ]
  },
  {
   "name": "凤鸣山",
   "uid": "2012",
   "address": "岚渠市岚山区凤鸣路",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020112",
   "hotline": "0571-87020112",
   "location": {
    "lat": 30.23801,
    "lng": 120.10853
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2012_1.jpg",
     "desc": "凤鸣山色"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2012_2.jpg",
     "desc": "登山石阶"
    }
   ]
  },
  {
   "name": "桃花堤",
   "uid": "2013",
   "address": "岚渠市湖滨区渠湖西侧",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020013",
   "hotline": "0571-87020013",
   "location": {
    "lat": 30.25321,
    "lng": 120.13854
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2013_1.jpg",
     "desc": "桃堤春晓"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2013_2.jpg",
     "desc": "桃柳夹岸"
    }
   ]
  },
  {
   "name": "岚渠植物园",
   "uid": "2014",
   "address": "岚渠市岚山区桃源路1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020014",
   "hotline": "0571-87020014",
   "location": {
    "lat": 30.26402,
    "lng": 120.12203
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2014_1.jpg",
     "desc": "园中小景"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2014_2.jpg",
     "desc": "梅林春早"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2014_3.jpg",
     "desc": "林荫大道"
    }
   ]
  },
  {
   "name": "听松书院",
   "uid": "2015",
   "address": "岚渠市岚山区松涛路3号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020015",
   "hotline": "0571-87020015",
   "location": {
    "lat": 30.25853,
    "lng": 120.11802
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2015_1.jpg",
     "desc": "讲堂"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2015_2.jpg",
     "desc": "书院庭园"
    }
   ]
  },
  {
   "name": "双溪漂流",
   "uid": "2016",
   "address": "岚渠市云溪区双溪村",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020016",
   "hotline": "0571-87020016",
   "location": {
    "lat": 30.20852,
    "lng": 120.10153
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2016_1.jpg",
     "desc": "溪流竹筏"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2016_2.jpg",
     "desc": "双溪交汇"
    }
   ]
  },
  {
   "name": "落霞亭",
   "uid": "2017",
   "address": "岚渠市岚山区岚山步道中段",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020117",
   "hotline": "0571-87020117",
   "location": {
    "lat": 30.23051,
    "lng": 120.11902
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2017_1.jpg",
     "desc": "山间古亭"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2017_2.jpg",
     "desc": "落霞映湖"
    }
   ]
  },
  {
   "name": "沁芳园",
   "uid": "2018",
   "address": "岚渠市湖滨区北山路36号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020018",
   "hotline": "0571-87020018",
   "location": {
    "lat": 30.26521,
    "lng": 120.14983
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2018_1.jpg",
     "desc": "月洞门"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2018_2.jpg",
     "desc": "水榭曲廊"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2018_3.jpg",
     "desc": "园中小桥"
    }
   ]
  },
  {
   "name": "岚渠乐园",
   "uid": "2019",
   "address": "岚渠市新港区欢乐大道8号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020019",
   "hotline": "0571-87020019",
   "location": {
    "lat": 30.29851,
    "lng": 120.17803
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2019_1.jpg",
     "desc": "摩天轮"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2019_2.jpg",
     "desc": "欢乐大道"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2019_3.jpg",
     "desc": "夜间巡游"
    }
   ]
  },
  {
   "name": "白鹭涧",
   "uid": "2020",
   "address": "岚渠市岚山区白鹭涧路",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020120",
   "hotline": "0571-87020120",
   "location": {
    "lat": 30.22681,
    "lng": 120.10503
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2020_1.jpg",
     "desc": "溪涧白鹭"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2020_2.jpg",
     "desc": "溪畔竹林"
    }
   ]
  },
  {
   "name": "岚渠鼓楼",
   "uid": "2021",
   "address": "岚渠市东城区鼓楼大街1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020021",
   "hotline": "0571-87020021",
   "location": {
    "lat": 30.24702,
    "lng": 120.16881
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2021_1.jpg",
     "desc": "鼓楼城台"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2021_2.jpg",
     "desc": "鼓楼夜景"
    }
   ]
  },
  {
   "name": "渠江夜市",
   "uid": "2022",
   "address": "岚渠市渠江区沿江路南段",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020122",
   "hotline": "0571-87020122",
   "location": {
    "lat": 30.21503,
    "lng": 120.17802
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2022_1.jpg",
     "desc": "夜市灯火"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2022_2.jpg",
     "desc": "小吃一条街"
    }
   ]
  },
  {
   "name": "锦绣非遗馆",
   "uid": "2023",
   "address": "岚渠市东城区锦绣路128号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020123",
   "hotline": "0571-87020123",
   "location": {
    "lat": 30.26852,
    "lng": 120.18103
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2023_1.jpg",
     "desc": "老丝厂展馆"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2023_2.jpg",
     "desc": "手作工坊"
    }
   ]
  },
  {
   "name": "渠江码头文化街",
   "uid": "2024",
   "address": "岚渠市渠江区码头路",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020024",
   "hotline": "0571-87020024",
   "location": {
    "lat": 30.20982,
    "lng": 120.18953
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2024_1.jpg",
     "desc": "老码头"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2024_2.jpg",
     "desc": "仓库街区"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2024_3.jpg",
     "desc": "渠江夜游"
    }
   ]
  },
  {
   "name": "渠湖国际大酒店",
   "uid": "6001",
   "address": "岚渠市湖滨区湖滨路18号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010001",
   "hotline": "0571-86010001",
   "location": {
    "lat": 30.25721,
    "lng": 120.15603
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6001_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6001_2.jpg",
     "desc": "湖景大床房"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6001_3.jpg",
     "desc": "酒店大堂"
    }
   ]
  },
  {
   "name": "岚山温泉度假酒店",
   "uid": "6002",
   "address": "岚渠市岚山区岚山路268号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010002",
   "hotline": "0571-86010002",
   "location": {
    "lat": 30.24502,
    "lng": 120.10002
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6002_1.jpg",
     "desc": "山间别墅"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6002_2.jpg",
     "desc": "别墅卧室"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6002_3.jpg",
     "desc": "温泉会所"
    }
   ]
  },
  {
   "name": "湖滨雅舍精品酒店",
   "uid": "6003",
   "address": "岚渠市湖滨区柳浪巷9号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010003",
   "hotline": "0571-86010003",
   "location": {
    "lat": 30.24903,
    "lng": 120.15301
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6003_1.jpg",
     "desc": "老洋房庭院"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6003_2.jpg",
     "desc": "雅致客房"
    }
   ]
  },
  {
   "name": "渠江饭店",
   "uid": "6004",
   "address": "岚渠市渠江区沿江路66号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010004",
   "hotline": "0571-86010004",
   "location": {
    "lat": 30.21203,
    "lng": 120.17002
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6004_1.jpg",
     "desc": "饭店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6004_2.jpg",
     "desc": "江景双床房"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6004_3.jpg",
     "desc": "大堂"
    }
   ]
  },
  {
   "name": "东城商务酒店",
   "uid": "6005",
   "address": "岚渠市东城区新华路210号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010005",
   "hotline": "0571-86010005",
   "location": {
    "lat": 30.26402,
    "lng": 120.19203
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6005_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6005_2.jpg",
     "desc": "商务大床房"
    }
   ]
  },
  {
   "name": "新港湾酒店",
   "uid": "6006",
   "address": "岚渠市新港区港湾大道55号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010006",
   "hotline": "0571-86010006",
   "location": {
    "lat": 30.29303,
    "lng": 120.16602
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6006_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6006_2.jpg",
     "desc": "标准双床房"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6006_3.jpg",
     "desc": "大堂"
    }
   ]
  },
  {
   "name": "青石巷客栈",
   "uid": "6007",
   "address": "岚渠市东城区青石巷47号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010007",
   "hotline": "0571-86010007",
   "location": {
    "lat": 30.25283,
    "lng": 120.17503
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6007_1.jpg",
     "desc": "老宅天井"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6007_2.jpg",
     "desc": "木楼客房"
    }
   ]
  },
  {
   "name": "望渠楼宾馆",
   "uid": "6008",
   "address": "岚渠市湖滨区南山路28号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010008",
   "hotline": "0571-86010008",
   "location": {
    "lat": 30.23653,
    "lng": 120.15001
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6008_1.jpg",
     "desc": "宾馆庭院"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6008_2.jpg",
     "desc": "园景客房"
    }
   ]
  },
  {
   "name": "岚渠大厦酒店",
   "uid": "6009",
   "address": "岚渠市东城区庆春路99号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010009",
   "hotline": "0571-86010009",
   "location": {
    "lat": 30.25803,
    "lng": 120.18502
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6009_1.jpg",
     "desc": "大厦外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6009_2.jpg",
     "desc": "酒店大堂"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6009_3.jpg",
     "desc": "高层景观房"
    }
   ]
  },
  {
   "name": "岚坞茶香客栈",
   "uid": "6010",
   "address": "岚渠市云溪区岚坞村82号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010010",
   "hotline": "0571-86010010",
   "location": {
    "lat": 30.21503,
    "lng": 120.11253
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6010_1.jpg",
     "desc": "茶山客栈"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6010_2.jpg",
     "desc": "门前茶园"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6010_3.jpg",
     "desc": "山景客房"
    }
   ]
  },
  {
   "name": "翠屿湖景酒店",
   "uid": "6011",
   "address": "岚渠市湖滨区南山路88号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010011",
   "hotline": "0571-86010011",
   "location": {
    "lat": 30.24103,
    "lng": 120.15502
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6011_1.jpg",
     "desc": "湖畔泳池"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6011_2.jpg",
     "desc": "湖景阳台房"
    }
   ]
  },
  {
   "name": "站前快捷酒店",
   "uid": "6012",
   "address": "岚渠市新港区站前路6号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010012",
   "hotline": "0571-86010012",
   "location": {
    "lat": 30.28853,
    "lng": 120.17452
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6012_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6012_2.jpg",
     "desc": "标准客房"
    }
   ]
  },
  {
   "name": "渠湖楼酒家",
   "uid": "p105001",
   "address": "岚渠市湖滨区湖滨路32号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051001",
   "hotline": "0571-87051001",
   "location": {
    "lat": 30.2579,
    "lng": 120.1582
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105001_1.jpg",
     "desc": "临湖老字号"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105001_2.jpg",
     "desc": "窗外湖景"
    }
   ]
  },
  {
   "name": "青石巷小笼馆",
   "uid": "p105002",
   "address": "岚渠市东城区青石巷21号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051002",
   "hotline": "0571-87051002",
   "location": {
    "lat": 30.2524,
    "lng": 120.1742
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105002_1.jpg",
     "desc": "现包现蒸"
    }
   ]
  },
  {
   "name": "渠江鱼鲜馆",
   "uid": "p105003",
   "address": "岚渠市渠江区沿江路88号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051003",
   "hotline": "0571-87051003",
   "location": {
    "lat": 30.2132,
    "lng": 120.1728
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105003_1.jpg",
     "desc": "江鲜家常菜"
    }
   ]
  },
  {
   "name": "岚坞农家菜",
   "uid": "p105004",
   "address": "岚渠市云溪区岚坞村15号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051004",
   "hotline": "0571-87051004",
   "location": {
    "lat": 30.2174,
    "lng": 120.1116
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105004_1.jpg",
     "desc": "茶园边的农家饭"
    }
   ]
  },
  {
   "name": "鼓楼面馆",
   "uid": "p105005",
   "address": "岚渠市东城区鼓楼大街16号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051005",
   "hotline": "0571-87051005",
   "location": {
    "lat": 30.2478,
    "lng": 120.1679
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105005_1.jpg",
     "desc": "一碗老城片儿面"
    }
   ]
  },
  {
   "name": "听雨茶馆",
   "uid": "p106001",
   "address": "岚渠市湖滨区柳浪巷3号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052001",
   "hotline": "0571-87052001",
   "location": {
    "lat": 30.2496,
    "lng": 120.1522
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106001_1.jpg",
     "desc": "临窗品茶"
    }
   ]
  },
  {
   "name": "岚渠大剧院",
   "uid": "p106002",
   "address": "岚渠市东城区文澜路1号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052002",
   "hotline": "0571-87052002",
   "location": {
    "lat": 30.2618,
    "lng": 120.1723
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106002_1.jpg",
     "desc": "今晚演出：越剧专场"
    }
   ]
  },
  {
   "name": "渠江游船夜航",
   "uid": "p106003",
   "address": "岚渠市渠江区码头路2号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052003",
   "hotline": "0571-87052003",
   "location": {
    "lat": 30.2092,
    "lng": 120.1884
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106003_1.jpg",
     "desc": "夜游渠江"
    }
   ]
  },
  {
   "name": "月湾影城",
   "uid": "p106004",
   "address": "岚渠市新港区月湾路66号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052004",
   "hotline": "0571-87052004",
   "location": {
    "lat": 30.2896,
    "lng": 120.1551
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106004_1.jpg",
     "desc": "八个放映厅"
    }
   ]
  },
  {
   "name": "湖滨步行街",
   "uid": "p103001",
   "address": "岚渠市湖滨区湖滨路",
   "category": 103,
   "tag": "购物",
   "phone": "0571-87053001",
   "hotline": "0571-87053001",
   "location": {
    "lat": 30.2559,
    "lng": 120.1604
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p103001_1.jpg",
     "desc": "湖边的购物街"
    }
   ]
  },
  {
   "name": "青石巷手作市集",
   "uid": "p103002",
   "address": "岚渠市东城区青石巷35号",
   "category": 103,
   "tag": "购物",
   "phone": "0571-87053002",
   "hotline": "0571-87053002",
   "location": {
    "lat": 30.2526,
    "lng": 120.1756
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p103002_1.jpg",
     "desc": "纸伞竹编与刺绣"
    }
   ]
  },
  {
   "name": "岚渠百货大楼",
   "uid": "p103003",
   "address": "岚渠市东城区庆春路120号",
   "category": 103,
   "tag": "购物",
   "phone": "0571-87053003",
   "hotline": "0571-87053003",
   "location": {
    "lat": 30.2586,
    "lng": 120.1869
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p103003_1.jpg",
     "desc": "老牌百货"
    }
   ]
  },
  {
   "name": "岚渠火车站",
   "uid": "p107001",
   "address": "岚渠市新港区站前路1号",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054001",
   "hotline": "0571-87054001",
   "location": {
    "lat": 30.2879,
    "lng": 120.174
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107001_1.jpg",
     "desc": "北出口"
    }
   ]
  },
  {
   "name": "湖滨路站（地铁2号线）",
   "uid": "p107002",
   "address": "岚渠市湖滨区湖滨路与环湖北路交叉口",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054002",
   "hotline": "0571-87054002",
   "location": {
    "lat": 30.2568,
    "lng": 120.1575
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107002_1.jpg",
     "desc": "A出口往渠湖"
    }
   ]
  },
  {
   "name": "鼓楼站（地铁1号线）",
   "uid": "p107003",
   "address": "岚渠市东城区鼓楼大街",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054003",
   "hotline": "0571-87054003",
   "location": {
    "lat": 30.2479,
    "lng": 120.1702
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107003_1.jpg",
     "desc": "A出口即到鼓楼"
    }
   ]
  },
  {
   "name": "岚渠汽车客运中心",
   "uid": "p107004",
   "address": "岚渠市东城区新华路1号",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054004",
   "hotline": "0571-87054004",
   "location": {
    "lat": 30.2689,
    "lng": 120.1902
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107004_1.jpg",
     "desc": "长途与旅游专线"
    }
   ]
  },
  {
   "name": "湖滨游船码头",
   "uid": "p107005",
   "address": "岚渠市湖滨区湖滨路40号",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054005",
   "hotline": "0571-87054005",
   "location": {
    "lat": 30.2541,
    "lng": 120.1546
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107005_1.jpg",
     "desc": "上岛游船"
    }
   ]
  },
  {
   "name": "岚渠第一人民医院",
   "uid": "p108001",
   "address": "岚渠市东城区庆春路60号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055001",
   "hotline": "0571-87055001",
   "location": {
    "lat": 30.2593,
    "lng": 120.1803
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108001_1.jpg",
     "desc": "急诊二十四小时"
    }
   ]
  },
  {
   "name": "湖滨邮政局",
   "uid": "p108002",
   "address": "岚渠市湖滨区湖滨路20号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055002",
   "hotline": "0571-87055002",
   "location": {
    "lat": 30.2563,
    "lng": 120.1598
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108002_1.jpg",
     "desc": "明信片与邮寄"
    }
   ]
  },
  {
   "name": "岚渠游客服务中心",
   "uid": "p108003",
   "address": "岚渠市湖滨区环湖北路3号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055003",
   "hotline": "0571-87055003",
   "location": {
    "lat": 30.2468,
    "lng": 120.1431
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108003_1.jpg",
     "desc": "咨询 · 寄存 · 租车"
    }
   ]
  },
  {
   "name": "渠江便民超市",
   "uid": "p108004",
   "address": "岚渠市渠江区古镇路12号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055004",
   "hotline": "0571-87055004",
   "location": {
    "lat": 30.2052,
    "lng": 120.1662
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108004_1.jpg",
     "desc": "营业到晚上十点"
    }
   ]
  },
  {
   "name": "岚山游客中心",
   "uid": "p108005",
   "address": "岚渠市岚山区岚山路190号",
   "category": 108,
   "tag": "生活服务",
   "phone": "0571-87055005",
   "hotline": "0571-87055005",
   "location": {
    "lat": 30.2479,
    "lng": 120.1043
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p108005_1.jpg",
     "desc": "登山地图与租借"
    }
   ]
  }
 ]
})